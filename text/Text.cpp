// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Text.h"

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "text/BuiltinTexts.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

// ---- TextAry -------------------------------------------------------------------------------

TextAry::TextAry(unsigned long size) : slots(size) {}

// Returns what the slot held before, or nullopt if it was empty. An index past the end grows the
// array just far enough, and the slots skipped over stay empty.
std::optional<std::string> TextAry::Put(unsigned long index, std::string text) {
    if (index >= slots.size())
        slots.resize(index + 1);
    return std::exchange(slots[index], std::move(text));
}

// Null means either an index past the end or a slot that was never filled. The pointer goes into
// the slot vector, so a later Put or ChangeSize can invalidate it; GetText copies the text at
// once.
const std::string* TextAry::Get(unsigned long index) const {
    return index < slots.size() && slots[index] ? &*slots[index] : nullptr;
}

void TextAry::ChangeSize(unsigned long size) {
    slots.resize(size);
}

// ---- Text ----------------------------------------------------------------------------------

unsigned Text::CountryCode = 1;
TextAry Text::aTextAry;
Text::GroupTable Text::groups;
// The next free slot of aTextAry. It runs on from file to file, in step with
// groups.TotalEntryCntr: after a file of 10 entries, the texts of the next one go to slots 10
// onwards.
unsigned Text::Index = 0;

namespace {

// The bytes as the parser sees them: read in text mode, so a CR LF pair is one line end.
std::string TextMode(std::string_view raw) {
    // Without this step a CR LF pair would count as two line ends, since IsLineEnd accepts both
    // characters, and the line numbers in fault messages would run at double speed. A lone CR
    // stays and ends a line by itself.
    std::string content;
    content.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        content += raw[i];
    }
    return content;
}

bool ReadTextMode(const std::string& fileName, std::string& content) {
    // Opened in binary so that TextMode alone converts the line ends, just as it does for the
    // built-in bytes. When the file does not open, content is left as it was.
    std::ifstream in(ResolveExtensionCase(fileName), std::ios::binary);
    if (!in)
        return false;
    content = TextMode(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return true;
}

// "Device" of ".../Device49.lng" or ".../Device".
std::string BaseNameOf(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    if (name.size() > 4 && (name.ends_with(".lng") || name.ends_with(".LNG")))
        name.resize(name.size() - 4);
    // All trailing digits go, not just the country code, so "Device49.lng" and "Device" give the
    // same name and find the same built-in file.
    while (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.pop_back();
    return name;
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

// Skips a comment whose opening "//" or "/*" ends just before position i. Returns the position
// of the character that ends it, or the text's size when the file ends inside the comment.
size_t SkipComment(const std::string& s, size_t i, bool lineComment) {
    if (lineComment) {
        // Stops on the line end without passing it, so the caller can count it.
        while (i < s.size() && !IsLineEnd(s[i]))
            ++i;
        return i;
    }
    // "*/" closes, unless that '*' directly follows a '/': "/*/" stays open, "/**/" is closed.
    bool closingStar = false;
    // Starts as the '*' of the opening, which the caller has already consumed.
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

constexpr unsigned GermanCountryCode = 49;

std::string Title(unsigned countryCode, const std::string& fileName) {
    return countryCode == GermanCountryCode ? "Fehler in Textdatei '" + fileName + "'"
                                            : "error in text file '" + fileName + "'";
}

// Both ends of the range are included, because the character at `to` may be the line end that
// closed a "//" comment and the main loop will not see it again.
unsigned long CountLineEnds(const std::string& s, size_t from, size_t to) {
    unsigned long count = 0;
    for (size_t i = from; i <= to && i < s.size(); ++i)
        if (IsLineEnd(s[i]))
            ++count;
    return count;
}

// The reasons of a faulty file, in English and German.
struct Wording {
    // Most wordings are fragments that carry their own spaces and quotes, to be joined around
    // names and numbers. The German ones hold single-byte characters, not UTF-8.
    const char* english;
    const char* german;
};
// The German literal is split after \xF6 because a hex escape takes in every hex digit that
// follows; unsplit, the "ff" of "ffnen" would become part of the number.
const Wording CannotOpen = {"unable to open text file", "Es ist nicht m\xF6glich die Textdatei zu \xF6"
                                                        "ffnen"};
const Wording DoesNotExist = {": the file does not exist", ": die Datei existiert nicht"};
const Wording IsEmpty = {"the text file is empty", "die Textdatei ist leer"};
const Wording Missing = {"missing ", "Fehlendes Zeichen "};
const Wording InGroup = {" in text group ", " in Textgruppe "};
const Wording CommentOpen = {"comment '/*' is never closed", "Kommentar '/*' wird nie geschlossen"};
const Wording MoreThan = {"more then ", "Mehr als "};
const Wording Groups = {" text groups", " Textgruppen"};
const Wording Line = {"line ", "Zeile "};
const Wording FurtherFault = {" further fault in the file)", " weiterer Fehler in der Datei)"};
const Wording FurtherFaults = {" further faults in the file)", " weitere Fehler in der Datei)"};
const Wording And = {"(and ", "(und "};
const Wording EnglishUsed = {"The English texts of '", "Es gelten die englischen Texte aus '"};
const Wording EnglishUsedEnd = {"' are used instead.", "'."};
const Wording EnglishFailed = {"The English file '", "Die englische Datei '"};
const Wording EnglishFailedEnd = {"' cannot be used either: ", "' ist auch nicht verwendbar: "};
const Wording BuiltinUsed = {"The English texts built into the program are used instead.",
                             "Es gelten die im Programm eingebauten englischen Texte."};
const Wording GroupEnds = {"text group ", "Textgruppe "};
const Wording EndsAfter = {" ends after ", " endet nach "};
const Wording OneEntry = {" entry", " Eintrag"};
const Wording Entries = {" entries", " Eintr\xE4gen"};
const Wording ProgramReads = {"; the program reads ", "; das Programm liest "};

// Every country code other than 49 gets English. The language is chosen when a reason is put
// together, not when it is shown.
std::string Say(const Wording& wording) {
    return Text::GetCountryCode() == GermanCountryCode ? wording.german : wording.english;
}

} // namespace

void Text::LoadText(const std::string& baseName, int countryCode) {
    // Set before loading, because LoadFile already words its faults through Say. It keeps the
    // requested code even when the English texts end up being used, so the messages stay in the
    // requested language.
    CountryCode = static_cast<unsigned>(countryCode);
    const std::string fileName = baseName + std::to_string(countryCode) + ".lng";
    FileFault fault;
    if (LoadFile(fileName, fault))
        return;
    std::string afterwards;
    bool englishUsed = false;
    // The order is requested file, English file, built-in texts. When English itself was
    // requested, the second step is skipped. A successful fallback still ends in the message box,
    // which names the file that failed first.
    if (countryCode != EnglishCountryCode) {
        const std::string english = baseName + std::to_string(EnglishCountryCode) + ".lng";
        FileFault englishFault;
        englishUsed = LoadFile(english, englishFault);
        afterwards = englishUsed ? Say(EnglishUsed) + english + Say(EnglishUsedEnd)
                                 : Say(EnglishFailed) + english + Say(EnglishFailedEnd) +
                                       FaultText(englishFault);
    }
    if (!englishUsed && LoadBuiltin(BaseNameOf(baseName)))
        afterwards += (afterwards.empty() ? "" : "\n\n") + Say(BuiltinUsed);
    ShowFault(fileName, fault, afterwards);
}

// No fallback here: a faulty file is reported, adds nothing, and leaves the country code alone.
void Text::LoadText(const std::string& fileName) {
    FileFault fault;
    if (!LoadFile(fileName, fault))
        ShowFault(fileName, fault, {});
}

bool Text::LoadFile(const std::string& fileName, FileFault& fault) {
    std::string content;
    if (!ReadTextMode(fileName, content)) {
        // The error_code overload keeps exists from throwing; if the check itself fails, the file
        // is reported as not existing.
        std::error_code error;
        const bool exists = std::filesystem::exists(ResolveExtensionCase(fileName), error);
        NoteFault(fault, 0, Say(CannotOpen) + (exists ? "" : Say(DoesNotExist)));
        return false;
    }
    return LoadContent(content, RequiredEntriesOf(BaseNameOf(fileName)), fault);
}

// Works in two passes over the same content. ParseTextFile checks the whole file and adds its
// groups and entry counts to the shared table; only if it finds no fault does ReadString store the
// texts. Both passes must agree on what an entry is, or every later text would land under the
// wrong index.
bool Text::LoadContent(const std::string& content, const RequiredEntries& required,
                       FileFault& fault) {
    if (ParseTextFile(content, groups, required, fault) != 0)
        return false;
    aTextAry.ChangeSize(groups.TotalEntryCntr);
    ReadString(content);
    return true;
}

Text::RequiredEntries Text::RequiredEntriesOf(const std::string& baseName) {
    const BuiltinTextFile* builtin = FindBuiltinTextFile(baseName);
    if (!builtin)
        return {};
    // A scratch table, so that measuring the built-in file leaves the loaded groups untouched. An
    // empty result means that no entry counts are checked.
    GroupTable table;
    FileFault fault;
    if (ParseTextFile(TextMode(builtin->Content()), table, {}, fault) != 0)
        return {};
    RequiredEntries required;
    // A group's length is the distance to the next start, and the last group uses the closing
    // index that ParseTextFile writes: starts 0 and 3 with closing index 7 give 3 and 4 entries.
    for (unsigned g = 0; g < table.TextGroupCntr; ++g)
        required.emplace(table.GroupHeaderAry[g],
                         table.GroupIndexAry[g + 1] - table.GroupIndexAry[g]);
    return required;
}

bool Text::LoadBuiltin(const std::string& baseName) {
    const BuiltinTextFile* builtin = FindBuiltinTextFile(baseName);
    FileFault fault;
    // No required counts are passed, as this file is itself the measure. The fault is dropped; the
    // caller learns only that nothing was loaded.
    return builtin && LoadContent(TextMode(builtin->Content()), {}, fault);
}

void Text::NoteFault(FileFault& fault, unsigned long line, const std::string& reason) {
    if (fault.count++ == 0) {
        fault.line = line;
        fault.reason = reason;
    }
}

// Appends the groups of one file to the table and returns 0, or puts the table's counters back and
// returns 1. The fault must come in fresh, since its count alone decides the result.
unsigned char Text::ParseTextFile(const std::string& s, GroupTable& table,
                                  const RequiredEntries& required, FileFault& fault) {
    unsigned& TextGroupCntr = table.TextGroupCntr;
    unsigned& TotalEntryCntr = table.TotalEntryCntr;
    auto& GroupHeaderAry = table.GroupHeaderAry;
    auto& GroupIndexAry = table.GroupIndexAry;
    const unsigned groupsBefore = TextGroupCntr;
    const unsigned entriesBefore = TotalEntryCntr;
    // The lines of this file's groups and of its entries, for the faults of short groups.
    std::vector<unsigned long> groupLines;
    std::vector<unsigned long> entryLines;

    // InEntry lasts from '[' to the end of the line, not to the first ']', so an entry may contain
    // brackets and braces.
    enum class State { Between, InEntry, InGroupName } state = State::Between;
    bool closingBracket = false;
    // Keeps the last group name after its '}', so that a missing ']' can be reported with the
    // group it is in.
    std::string name;
    char previous = ' ';
    unsigned long line = 1;
    bool entryReported = false; // the open entry's missing ']' has been noted

    auto missing = [&](const char* character) {
        // A name never closed has collected the line ends after it.
        const std::string shown = name.substr(0, name.find_first_of(std::string("\r\n\0", 3)));
        NoteFault(fault, line, Say(Missing) + character + Say(InGroup) + shown);
    };
    auto addToName = [&](char c) {
        // A name over the limit is reported as a missing '}', and the rest of it is skipped as
        // text between groups.
        if (name.size() < MaxGroupNameLength) {
            name += c;
        } else {
            missing("'}'");
            state = State::Between;
        }
    };

    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (previous == '/' && (c == '/' || c == '*')) {
            // Comments are recognised in every state, inside entries and names too, so "//" cannot
            // be part of a text.
            size_t end = SkipComment(s, i + 1, c == '/');
            if (end >= s.size()) {
                // The line is still the one where the comment opened. A "//" comment that runs to
                // the end of the file is no fault.
                if (c == '*')
                    NoteFault(fault, line, Say(CommentOpen));
                break;
            }
            line += CountLineEnds(s, i + 1, end);
            // The character that ends a comment stays in a name; elsewhere it is dropped.
            if (state == State::InGroupName)
                addToName(s[end]);
            i = end;
            // Forgets the closing '/', which would otherwise open a new comment together with a
            // '/' or '*' right after it.
            previous = ' ';
            continue;
        }
        previous = c;
        if (c == '{' && state != State::InEntry) {
            name.clear();
            // The start index is written at '{', but the group counts only from its '}' on, so an
            // unfinished group never enters the table.
            if (TextGroupCntr < MaxGroups)
                GroupIndexAry[TextGroupCntr] = TotalEntryCntr;
            else
                NoteFault(fault, line, Say(MoreThan) + std::to_string(MaxGroups) + Say(Groups));
            state = State::InGroupName;
        } else if (c == '}' && state == State::InGroupName) {
            if (TextGroupCntr < MaxGroups) {
                GroupHeaderAry[TextGroupCntr++] = name;
                groupLines.push_back(line);
            }
            state = State::Between;
        } else if (c == '[') {
            // An entry inside the braces means a group that was never closed.
            if (state == State::InGroupName)
                missing("'}'");
            if (state != State::InEntry)
                entryReported = false;
            state = State::InEntry;
        } else if (c == ']') {
            if (state == State::InEntry)
                closingBracket = true;
            else if (state == State::InGroupName)
                addToName(c);
        } else if (IsLineEnd(c)) {
            if (state == State::InEntry) {
                if (closingBracket) {
                    // An entry is counted at its line end, before the line number moves on, so
                    // entryLines holds the line on which the entry ends.
                    ++TotalEntryCntr;
                    entryLines.push_back(line);
                    closingBracket = false;
                    state = State::Between;
                } else {
                    missing("']'");
                    entryReported = true;
                }
            } else if (state == State::InGroupName) {
                name += c;
            }
            ++line;
        } else if (state == State::InGroupName) {
            addToName(c);
        }
    }
    // The end of the file ends an entry whose ']' has been read; one without it is a fault.
    if (state == State::InEntry) {
        if (closingBracket) {
            ++TotalEntryCntr;
            entryLines.push_back(line);
        } else if (!entryReported)
            missing("']'");
    } else if (state == State::InGroupName) {
        missing("'}'");
    }
    if (fault.count == 0 && TextGroupCntr == groupsBefore && TotalEntryCntr == entriesBefore)
        NoteFault(fault, 0, Say(IsEmpty));
    // A file cut short, or a group that lost entries, would shift or empty the program's texts:
    // each group must hold every entry the program reads from it. Named at the line of the
    // group's last entry.
    GroupIndexAry[TextGroupCntr] = TotalEntryCntr;
    // Fixed before the loop, so that one short group does not keep the following ones from being
    // checked and counted. In a malformed file the entry counts mean little and are not compared.
    const bool wellFormed = fault.count == 0;
    for (unsigned g = groupsBefore; wellFormed && g < TextGroupCntr; ++g) {
        const auto wanted = required.find(GroupHeaderAry[g]);
        const unsigned long count = GroupIndexAry[g + 1] - GroupIndexAry[g];
        if (wanted == required.end() || count >= wanted->second)
            continue;
        // Table indexes cover all loaded files, while entryLines covers this one only. With 10
        // entries before and a group ending at index 14, 14 - 1 - 10 = 3 picks the fourth entry of
        // this file.
        const unsigned long at = count > 0 ? entryLines[GroupIndexAry[g + 1] - 1 - entriesBefore]
                                           : groupLines[g - groupsBefore];
        NoteFault(fault, at,
                  Say(GroupEnds) + GroupHeaderAry[g] + Say(EndsAfter) + std::to_string(count) +
                      Say(count == 1 ? OneEntry : Entries) + Say(ProgramReads) +
                      std::to_string(wanted->second));
    }

    const bool failed = fault.count > 0;
    if (failed) {
        // A faulty file contributes nothing.
        for (unsigned g = groupsBefore; g < TextGroupCntr; ++g)
            GroupHeaderAry[g].clear();
        TextGroupCntr = groupsBefore;
        TotalEntryCntr = entriesBefore;
    }
    // After a fault this moves the closing index back, so the last group of the earlier files
    // keeps its length. The array needs one slot more than MaxGroups for it.
    GroupIndexAry[TextGroupCntr] = TotalEntryCntr;
    return failed ? 1 : 0;
}

void Text::ReadString(const std::string& s) {
    bool inEntry = false;
    bool closingSeen = false;
    std::string text;
    // The length of the text before the latest ']'. Only the last one on the line closes the
    // entry: "[a]b] note" is stored as "a]b".
    size_t endLength = 0;
    char previous = ' ';

    auto store = [&] {
        if (Index < groups.TotalEntryCntr)
            aTextAry.Put(Index++, ConvertText(text.substr(0, endLength)));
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
        // A '[' directly after the opening one is dropped, later ones are kept: "[[x]" gives "x"
        // and "[a[1]]" gives "a[1]".
        if (c == '[') {
            if (!text.empty())
                text += c;
        } else if (c == ']') {
            endLength = text.size();
            closingSeen = true;
            text += c;
        } else if (IsLineEnd(c)) {
            // Needs no look at closingSeen: ParseTextFile has already refused any file in which a
            // line end comes before the entry's ']'.
            store();
        } else {
            text += c;
        }
    }
    // The last entry may end with the file instead of a line end, as in the counting pass.
    if (inEntry && closingSeen)
        store();
}

std::string Text::GetText(unsigned group, unsigned long index) {
    if (group >= groups.TextGroupCntr)
        return {};
    // An index near the top of its range must not wrap round into an earlier group.
    if (index >= groups.TotalEntryCntr)
        return {};
    // Counts on from the group's start and is checked against the total of all entries; the
    // group's own length comes from GetEntryCount.
    unsigned long position = groups.GroupIndexAry[group] + index;
    if (position >= groups.TotalEntryCntr)
        return {};
    const std::string* text = aTextAry.Get(position);
    return text ? *text : std::string();
}

// Names must match exactly, and the first of several groups with the same name wins.
unsigned Text::GetGroupNr(const std::string& name) {
    for (unsigned g = 0; g < groups.TextGroupCntr; ++g)
        if (groups.GroupHeaderAry[g] == name)
            return g;
    return NoGroup;
}

unsigned long Text::GetEntryCount(unsigned group) {
    if (group >= groups.TextGroupCntr)
        return 0;
    // Holds for the last group as well, because ParseTextFile keeps a closing index behind it.
    return groups.GroupIndexAry[group + 1] - groups.GroupIndexAry[group];
}

void Text::FreeResources() {
    aTextAry.Clear();
    for (std::string& name : groups.GroupHeaderAry)
        name.clear();
    // The start indexes stay in the array but are out of reach with a count of 0, and the next
    // load overwrites them. Index must go back together with the entry count, or new texts would
    // be stored behind their groups.
    groups.TextGroupCntr = 0;
    groups.TotalEntryCntr = 0;
    Index = 0;
    CountryCode = 1;
}

std::string Text::FaultText(const FileFault& fault) {
    std::string text = fault.line > 0 ? Say(Line) + std::to_string(fault.line) + ": " : "";
    text += fault.reason;
    if (fault.count > 1) {
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) at literal + temporary.
        text += ' ';
        text += Say(And) + std::to_string(fault.count - 1) +
                Say(fault.count == 2 ? FurtherFault : FurtherFaults);
    }
    return text;
}

void Text::ShowFault(const std::string& fileName, const FileFault& fault,
                     const std::string& afterwards) {
    std::string message = FaultText(fault);
    if (!afterwards.empty())
        message += "\n\n" + afterwards;
    MessBox box(nullptr, WB_OK, Title(CountryCode, fileName), message);
    box.Execute();
}
