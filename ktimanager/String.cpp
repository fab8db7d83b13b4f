// SPDX-License-Identifier: GPL-3.0-or-later
#include "ktimanager/String.h"

namespace kti {

String& String::operator+=(const String& other) {
    text += other.text;
    return *this;
}

String String::Mid(std::size_t start, std::size_t count) const {
    // substr throws for a start beyond the size; this check answers with an empty text instead.
    if (start >= text.size())
        return String();
    return String(text.substr(start, count));
}

int String::GetTokenCount(char separator) const {
    if (text.empty())
        return 0;
    // There is one token more than there are separators, so "a::b" has three, the middle one
    // empty.
    int count = 1;
    for (char c : text)
        if (c == separator)
            ++count;
    return count;
}

String String::GetToken(int index, char separator) const {
    if (index < 0 || index >= GetTokenCount(separator))
        return String();
    std::size_t begin = 0;
    // The index check above guarantees that each find succeeds; a failed one would wrap npos + 1
    // to 0 and start over at the first token.
    for (int i = 0; i < index; ++i)
        begin = text.find(separator, begin) + 1;
    const std::size_t end = text.find(separator, begin);
    return String(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
}

} // namespace kti
