#pragma once
// Language text files: every user-visible wording is looked up by text group and index.

#include <string>
#include <vector>

// Owned text slots; an empty slot holds null.
class TextAry {
public:
    explicit TextAry(unsigned long size = 16);
    TextAry(const TextAry& other);
    TextAry& operator=(const TextAry& other);
    ~TextAry();

    // Replaces the slot and returns the previous pointer (the caller then owns it).
    std::string* Put(unsigned long index, std::string* text);
    std::string* Get(unsigned long index) const;
    void ChangeSize(unsigned long size);
    unsigned long GetSize() const { return slots.size(); }
    // Deletes every text and empties the array.
    void Clear();
    bool operator==(const TextAry& other) const { return slots == other.slots; }
    bool operator!=(const TextAry& other) const { return slots != other.slots; }

private:
    std::vector<std::string*> slots;
    bool owner = true;
};

class Text {
public:
    static constexpr unsigned MaxGroups = 200;
    static constexpr unsigned MaxGroupNameLength = 80;
    static constexpr unsigned NoGroup = 0xFFFFFFFF;

    // Loads base name + code + ".lng"; the code also picks the language of the load messages.
    static void LoadText(const std::string& baseName, int countryCode);
    static void LoadText(const std::string& fileName);
    static std::string GetText(unsigned group, unsigned long index);
    static unsigned GetGroupNr(const std::string& name);
    static unsigned long GetEntryCount(unsigned group);
    static std::string ConvertText(const std::string& text) { return text; }
    static void FreeResources();

    static unsigned GetCountryCode() { return CountryCode; }
    static unsigned GetGroupCount() { return TextGroupCntr; }

private:
    static unsigned char ParseTextFile(const std::string& fileName);
    static void ReadString(const std::string& fileName);
    static void ErrorDisplay(unsigned char& abort, const std::string& missing,
                             const std::string& group, const std::string& fileName);
    static void SimpleErrorDisplay(int code, const std::string& fileName);

    static unsigned CountryCode;
    static TextAry aTextAry;
    static std::string* GroupHeaderAry[MaxGroups];
    static unsigned long GroupIndexAry[MaxGroups + 1];
    static unsigned TextGroupCntr;
    static unsigned TotalEntryCntr;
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
