// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses the user-interface language among 25 slots: which are installed, the stored choice,
// the first-start guess from the system, and the list for the general settings dialog.

#include <array>
#include <string>

class Config;
class ListBox;

class LanguageSelector {
public:
    static constexpr unsigned short Count = 25;

    // Reads "language" of group "Settings" through the settings object; writes it when empty.
    LanguageSelector(Config& settings, const std::string& availabilityPath);

    unsigned short GetCurrent() const { return current; }
    bool IsAvailable(unsigned short index) const { return index < Count && available[index]; }
    const std::string& GetName(unsigned short index) const;
    // The file-name code of the current language; 1 when it is not available.
    unsigned short GetCountryCode() const;
    bool IsJapanese() const { return current == 24; }
    bool IsChinese() const { return current == 23; }
    // The Windows code page that the current language's texts are written in.
    int GetCodePage() const;

    static unsigned short CodeOfIndex(unsigned short index);
    static unsigned short IndexOfCode(unsigned short code);

    void FillLanguageList(ListBox& list) const;
    void SetLanguageByPosition(unsigned short position);
    void SetLanguageByCode(unsigned short code);

    // First-start detection: the Windows language identifier of the system, the table, and the
    // win.ini fallback for the identifiers 0x0000 and 0x00FF.
    static unsigned short DetectLanguage();
    static unsigned short IndexOfLanguageId(unsigned short languageId);
    static unsigned short IndexOfWinIniName(const std::string& name);
    // The Windows language identifier for the locale environment (LC_ALL, LC_MESSAGES, LANG).
    static unsigned short SystemLanguageId();
    static unsigned short LanguageIdOfLocale(const std::string& locale);

private:
    void Store(unsigned short index);

    Config& settings;
    std::array<std::string, Count> names;
    bool available[Count];
    unsigned short current = 0;
};
