// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/GroupTexts.h"

#include "text/Text.h"

namespace {

// Reads texts by group name and index, and searches a range of indexes for a given text. The
// search goes through GroupText, so indexes outside the group read as empty and are skipped. Case
// is ignored for ASCII letters only; other bytes must be equal.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

} // namespace

std::string GroupText(const char* group, int index) {
    const unsigned number = Text::GetGroupNr(group);
    // The negative test comes first, before the index is converted to unsigned for the comparison
    // with the entry count.
    if (index < 0 || static_cast<unsigned long>(index) >= Text::GetEntryCount(number))
        return {};
    return Text::GetText(number, static_cast<unsigned long>(index));
}

int FindGroupText(const char* group, int first, int last, const std::string& value, TextMatch match,
                  int fallback) {
    // Both ends are included, and a range with first above last gives the fallback at once.
    for (int index = first; index <= last; ++index) {
        const std::string text = GroupText(group, index);
        if (text.empty())
            continue;
        if (match == TextMatch::Exact ? text == value : EqualIgnoringCase(text, value))
            return index;
    }
    return fallback;
}
