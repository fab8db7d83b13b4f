#include "text/Text.h"

#include "platform/Files.h"
#include "platform/MessageBox.h"

#include <fstream>
#include <iterator>

// ---- TextAry -------------------------------------------------------------------------------

TextAry::TextAry(unsigned long size) : slots(size, nullptr) {}

// A copy shares the texts and never deletes them; the original keeps owning them.
TextAry::TextAry(const TextAry& other) : slots(other.slots), owner(false) {}

TextAry& TextAry::operator=(const TextAry& other) {
    if (this != &other) {
        Clear();
        slots = other.slots;
        owner = false;
    }
    return *this;
}

TextAry::~TextAry() {
    Clear();
}

std::string* TextAry::Put(unsigned long index, std::string* text) {
    if (index >= slots.size())
        slots.resize(index + 1, nullptr);
    std::string* previous = slots[index];
    slots[index] = text;
    return previous;
}

std::string* TextAry::Get(unsigned long index) const {
    return index < slots.size() ? slots[index] : nullptr;
}

void TextAry::ChangeSize(unsigned long size) {
    if (owner)
        for (unsigned long i = size; i < slots.size(); ++i)
            delete slots[i];
    slots.resize(size, nullptr);
}

void TextAry::Clear() {
    if (owner)
        for (std::string* text : slots)
            delete text;
    slots.clear();
    owner = true;
}

// ---- Text ----------------------------------------------------------------------------------

unsigned Text::CountryCode = 1;
TextAry Text::aTextAry;
std::string* Text::GroupHeaderAry[Text::MaxGroups] = {};
unsigned long Text::GroupIndexAry[Text::MaxGroups + 1] = {};
unsigned Text::TextGroupCntr = 0;
unsigned Text::TotalEntryCntr = 0;
unsigned Text::Index = 0;

namespace {

// The file as the parser sees it: read in text mode, so a CR LF pair is one line end.
bool ReadTextMode(const std::string& fileName, std::string& content) {
    std::ifstream in(ResolveExtensionCase(fileName), std::ios::binary);
    if (!in)
        return false;
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    content.clear();
    content.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        content += raw[i];
    }
    return true;
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

// Skips a comment whose opening "//" or "/*" ends just before position i. Returns the position
// of the character that ends it, or the text's size when the file ends inside the comment.
size_t SkipComment(const std::string& s, size_t i, bool lineComment) {
    if (lineComment) {
        while (i < s.size() && !IsLineEnd(s[i]))
            ++i;
        return i;
    }
    // "*/" closes, unless that '*' directly follows a '/': "/*/" stays open, "/**/" is closed.
    bool closingStar = false;
    char previous = '*';
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '/' && closingStar)
            return i;
        closingStar = c == '*' && previous != '/';
        previous = c;
    }
    return i;
}

std::string Title(unsigned countryCode, const std::string& fileName) {
    return countryCode == 49 ? "Fehler in Textdatei '" + fileName + "'"
                             : "error in text file '" + fileName + "'";
}

} // namespace

void Text::LoadText(const std::string& baseName, int countryCode) {
    CountryCode = static_cast<unsigned>(countryCode);
    LoadText(baseName + std::to_string(countryCode) + ".lng");
}

void Text::LoadText(const std::string& fileName) {
    if (ParseTextFile(fileName) != 0)
        return;
    aTextAry.ChangeSize(TotalEntryCntr);
    ReadString(fileName);
}

unsigned char Text::ParseTextFile(const std::string& fileName) {
    std::string s;
    if (!ReadTextMode(fileName, s)) {
        SimpleErrorDisplay(1, fileName);
        return 1;
    }
    const unsigned groupsBefore = TextGroupCntr;
    const unsigned entriesBefore = TotalEntryCntr;

    enum class State { Between, InEntry, InGroupName } state = State::Between;
    bool closingBracket = false;
    std::string name;
    bool failed = false;
    unsigned char abort = 0;
    char previous = ' ';

    auto addToName = [&](char c) {
        if (name.size() < MaxGroupNameLength) {
            name += c;
        } else {
            failed = true;
            ErrorDisplay(abort, "'}'", name, fileName);
            state = State::Between;
        }
    };

    for (size_t i = 0; i < s.size() && !abort; ++i) {
        char c = s[i];
        if (previous == '/' && (c == '/' || c == '*')) {
            size_t end = SkipComment(s, i + 1, c == '/');
            if (end >= s.size())
                break;
            // The character that ends a comment stays in a name; elsewhere it is dropped.
            if (state == State::InGroupName)
                addToName(s[end]);
            i = end;
            previous = ' ';
            continue;
        }
        previous = c;
        if (c == '{' && state != State::InEntry) {
            name.clear();
            if (TextGroupCntr < MaxGroups)
                GroupIndexAry[TextGroupCntr] = TotalEntryCntr;
            else
                SimpleErrorDisplay(2, fileName);
            state = State::InGroupName;
        } else if (c == '}' && state == State::InGroupName) {
            if (TextGroupCntr < MaxGroups)
                GroupHeaderAry[TextGroupCntr++] = new std::string(name);
            state = State::Between;
        } else if (c == '[') {
            if (state != State::InEntry)
                state = State::InEntry;
        } else if (c == ']') {
            if (state == State::InEntry)
                closingBracket = true;
            else if (state == State::InGroupName)
                addToName(c);
        } else if (IsLineEnd(c)) {
            if (state == State::InEntry) {
                if (closingBracket) {
                    ++TotalEntryCntr;
                    closingBracket = false;
                    state = State::Between;
                } else {
                    failed = true;
                    ErrorDisplay(abort, "']'", name, fileName);
                }
            } else if (state == State::InGroupName) {
                name += c;
            }
        } else if (state == State::InGroupName) {
            addToName(c);
        }
    }
    // The end of the file ends an entry whose ']' has been read.
    if (state == State::InEntry && closingBracket)
        ++TotalEntryCntr;

    if (failed) {
        // A faulty file contributes nothing.
        for (unsigned g = groupsBefore; g < TextGroupCntr; ++g) {
            delete GroupHeaderAry[g];
            GroupHeaderAry[g] = nullptr;
        }
        TextGroupCntr = groupsBefore;
        TotalEntryCntr = entriesBefore;
    }
    GroupIndexAry[TextGroupCntr] = TotalEntryCntr;
    return failed ? 1 : 0;
}

void Text::ReadString(const std::string& fileName) {
    std::string s;
    if (!ReadTextMode(fileName, s))
        return;
    bool inEntry = false;
    bool closingSeen = false;
    std::string text;
    size_t endLength = 0;
    char previous = ' ';

    auto store = [&] {
        std::string* stored = new std::string(ConvertText(text.substr(0, endLength)));
        if (Index < TotalEntryCntr)
            delete aTextAry.Put(Index++, stored);
        else
            delete stored;
        text.clear();
        endLength = 0;
        closingSeen = false;
        inEntry = false;
    };

    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (previous == '/' && (c == '/' || c == '*')) {
            size_t end = SkipComment(s, i + 1, c == '/');
            if (end >= s.size())
                break;
            // The first '/' is already in the text; the character that ends the comment joins it.
            if (inEntry)
                text += s[end];
            i = end;
            previous = ' ';
            continue;
        }
        previous = c;
        if (!inEntry) {
            if (c == '[') {
                inEntry = true;
                text.clear();
            }
            continue;
        }
        if (c == '[') {
            if (!text.empty())
                text += c;
        } else if (c == ']') {
            endLength = text.size();
            closingSeen = true;
            text += c;
        } else if (IsLineEnd(c)) {
            store();
        } else {
            text += c;
        }
    }
    if (inEntry && closingSeen)
        store();
}

std::string Text::GetText(unsigned group, unsigned long index) {
    if (group >= TextGroupCntr)
        return {};
    // An index near the top of its range must not wrap round into an earlier group.
    if (index >= TotalEntryCntr)
        return {};
    unsigned long position = GroupIndexAry[group] + index;
    if (position >= TotalEntryCntr)
        return {};
    std::string* text = aTextAry.Get(position);
    return text ? *text : std::string();
}

unsigned Text::GetGroupNr(const std::string& name) {
    for (unsigned g = 0; g < TextGroupCntr; ++g)
        if (GroupHeaderAry[g] && *GroupHeaderAry[g] == name)
            return g;
    return NoGroup;
}

unsigned long Text::GetEntryCount(unsigned group) {
    if (group >= TextGroupCntr)
        return 0;
    return GroupIndexAry[group + 1] - GroupIndexAry[group];
}

void Text::FreeResources() {
    aTextAry.Clear();
    for (unsigned g = 0; g < MaxGroups; ++g) {
        delete GroupHeaderAry[g];
        GroupHeaderAry[g] = nullptr;
    }
    TextGroupCntr = 0;
    TotalEntryCntr = 0;
    Index = 0;
    CountryCode = 1;
}

void Text::ErrorDisplay(unsigned char& abort, const std::string& missing, const std::string& group,
                        const std::string& fileName) {
    std::string message =
        CountryCode == 49
            ? "Fehlendes Zeichen " + missing + " in Textgruppe " + group + "\n\nweiterfahren?"
            : "missing " + missing + " in text group " + group + "\n\ncontinue?";
    MessBox box(nullptr, WB_YES_NO, Title(CountryCode, fileName), message);
    if (box.Execute() == RET_NO)
        abort = 1;
}

void Text::SimpleErrorDisplay(int code, const std::string& fileName) {
    const bool german = CountryCode == 49;
    std::string message;
    switch (code) {
    case 1:
        message = german ? "Es ist nicht m\xF6glich die Textdatei zu \xF6"
                           "ffnen"
                         : "unable to open text file";
        break;
    case 2:
        message = german ? "Mehr als " + std::to_string(MaxGroups) + " Textgruppen"
                         : "more then " + std::to_string(MaxGroups) + " text groups";
        break;
    default:
        message = german ? "Allgemeiner Fehler" : "general error";
        break;
    }
    MessBox box(nullptr, WB_OK, Title(CountryCode, fileName), message);
    box.Execute();
}
