// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Language text files: every user-visible wording is looked up by text group and index.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Text slots that own their texts; an empty slot holds no text. A copy is a copy of the texts,
// and two arrays are equal when they hold the same texts in the same slots.
class TextAry {
public:
    explicit TextAry(unsigned long size = 16);

    // Replaces the slot and returns what it held before.
    std::optional<std::string> Put(unsigned long index, std::string text);
    // The text of the slot, null when the slot is empty or beyond the end; valid until the slot
    // changes.
    const std::string* Get(unsigned long index) const;
    void ChangeSize(unsigned long size);
    unsigned long GetSize() const { return slots.size(); }
    // Empties the array.
    void Clear() { slots.clear(); }
    bool operator==(const TextAry& other) const = default;

private:
    std::vector<std::optional<std::string>> slots;
};

class Text {
public:
    static constexpr unsigned MaxGroups = 200;
    static constexpr unsigned MaxGroupNameLength = 80;
    static constexpr unsigned NoGroup = 0xFFFFFFFF;

    static constexpr int EnglishCountryCode = 1;

    // Loads base name + code + ".lng"; the code also picks the language of the load messages.
    // A file of another language than English that is missing, empty or faulty gives way to the
    // English file of the same base name, and an English file that cannot be used to the English
    // texts built into the program, so that no group of the program is left without texts.
    static void LoadText(const std::string& baseName, int countryCode);
    // A faulty file contributes nothing. Either form shows at most one message per file, naming
    // the file, the line and the reason of its first fault. In a file of a base name that the
    // program has built in (TRVL49.lng, Device1.lng ...), a group with fewer entries than the
    // built-in English file gives it is a fault too: the program reads every one of them.
    static void LoadText(const std::string& fileName);
    static std::string GetText(unsigned group, unsigned long index);
    static unsigned GetGroupNr(const std::string& name);
    static unsigned long GetEntryCount(unsigned group);
    static std::string ConvertText(const std::string& text) { return text; }
    static void FreeResources();

    static unsigned GetCountryCode() { return CountryCode; }
    static unsigned GetGroupCount() { return groups.TextGroupCntr; }

private:
    // The first fault of a file and how many it has.
    struct FileFault {
        unsigned long line = 0; // 0: the fault concerns the whole file
        std::string reason;
        unsigned count = 0;
    };

    // The registered groups and where their entries start: the program's own, or those of a
    // file that is only measured.
    struct GroupTable {
        std::array<std::string, MaxGroups> GroupHeaderAry;
        std::array<unsigned long, MaxGroups + 1> GroupIndexAry{};
        unsigned TextGroupCntr = 0;
        unsigned TotalEntryCntr = 0;
    };
    // How many entries the program reads from a group, by group name.
    using RequiredEntries = std::map<std::string, unsigned long>;

    // Parse and read pass without any message; false with the fault when the file is unusable.
    static bool LoadFile(const std::string& fileName, FileFault& fault);
    static bool LoadContent(const std::string& content, const RequiredEntries& required,
                            FileFault& fault);
    // A group of the file that holds fewer entries than required is a fault of the file.
    static unsigned char ParseTextFile(const std::string& content, GroupTable& table,
                                       const RequiredEntries& required, FileFault& fault);
    static void ReadString(const std::string& content);
    // What the program reads from the files of a base name, measured on its built-in English
    // file; empty for a base name that has none.
    static RequiredEntries RequiredEntriesOf(const std::string& baseName);
    static bool LoadBuiltin(const std::string& baseName);
    // Notes a fault; the message names only the first.
    static void NoteFault(FileFault& fault, unsigned long line, const std::string& reason);
    static std::string FaultText(const FileFault& fault);
    static void ShowFault(const std::string& fileName, const FileFault& fault,
                          const std::string& afterwards);

    static unsigned CountryCode;
    static TextAry aTextAry;
    static GroupTable groups;
    static unsigned Index;
};

// Handle on one text group, looked up once at construction.
class TextSegment {
public:
    explicit TextSegment(const std::string& groupName) : group(Text::GetGroupNr(groupName)) {}
    std::string operator[](unsigned long index) const { return Text::GetText(group, index); }
    unsigned GetGroup() const { return group; }

private:
    unsigned group;
};
