// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/LanguageSelector.h"

#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/ListBox.h"
#include "platform/SettingsKeys.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Keeps the user-interface language as an index into a fixed table of slots and finds that index
// from the settings, a list position, a file code or the system. The constructor first notes which
// slots have a language file, then takes the stored index or, when none is stored, detects one and
// writes it. Detection turns the locale variables into a Windows language identifier and looks
// that up, with win.ini as the fallback. The settings file holds the index, and GetCodePage,
// IsChinese and IsJapanese test it, so reordering the table would change the meaning of stored
// choices.
struct Language {
    const char* name;
    // The number in the language file's name, such as 49 in TRVL49.LNG; it is not the index that
    // the settings hold.
    unsigned short code;
    std::vector<unsigned short> languageIds;
    // Compared with sLanguage from win.ini, case included; a slot with an empty list cannot be
    // found that way.
    std::vector<const char*> winIniNames;
};

// Display names are fixed 8-bit texts (windows-1252), not language-file texts.
const Language Languages[LanguageSelector::Count] = {
    {"English", 1, {0x0009, 0x0409, 0x0809, 0x1009, 0x1409}, {"enu", "eng"}},
    {"Deutsch", 49, {0x0407, 0x0807, 0x1007}, {"deu"}},
    {"Espa\xF1ol", 34, {0x040A, 0x080A, 0x0C0A}, {"esp", "esn"}},
    {"Fran\xE7"
     "ais",
     33,
     {0x040C, 0x080C, 0x0C0C, 0x100C},
     {"fra", "frc"}},
    {"Italiano", 39, {0x0410, 0x0810}, {"ita"}},
    {"Nederlands", 31, {0x0413, 0x0813}, {"nld"}},
    {"Svenska", 46, {0x041D}, {"sve"}},
    {"Suomi", 35, {0x040B}, {"fin"}},
    {"Norwegian", 997, {0x0014, 0x0414, 0x0814}, {"nor"}},
    {"Danish", 45, {0x0406}, {"dan"}},
    {"Portuguese", 55, {0x0416, 0x0816}, {"ptg"}},
    {"Czech", 42, {0x0405}, {}},
    {"Hungarian", 36, {0x040E}, {}},
    {"Polish", 48, {0x0415}, {}},
    {"Arabien", 96, {0x0401}, {}},
    {"Russian", 7, {0x0419}, {}},
    {"Vietnamese", 84, {}, {}},
    {"", 991, {}, {}},
    {"", 992, {}, {}},
    {"", 993, {}, {}},
    {"", 994, {}, {}},
    {"", 995, {}, {}},
    {"", 996, {}, {}},
    {"Chinese", 86, {0x0004, 0x0404, 0x0804}, {}},
    {"Japanese", 81, {0x0411}, {}},
};

// Windows primary language and sub-language numbers for the locale's language and territory.
struct LocaleLanguage {
    // Lower case here and upper case for the territories, since LanguageIdOfLocale converts the
    // parts of the locale that way before comparing.
    const char* language;
    unsigned short primary;
    std::vector<std::pair<const char*, unsigned short>> territories; // territory, sub-language
};

// A language may be listed here without having a slot: tr_TR gives 0x041F, which no slot lists, so
// the lookup ends at index 0.
const std::vector<LocaleLanguage> LocaleLanguages = {
    {"en", 0x09, {{"US", 1}, {"GB", 2}, {"AU", 3}, {"CA", 4}, {"NZ", 5}, {"IE", 6}, {"ZA", 7}}},
    {"de", 0x07, {{"DE", 1}, {"CH", 2}, {"AT", 3}, {"LU", 4}, {"LI", 5}}},
    {"es", 0x0A, {{"ES", 1}, {"MX", 2}}},
    {"fr", 0x0C, {{"FR", 1}, {"BE", 2}, {"CA", 3}, {"CH", 4}, {"LU", 5}, {"MC", 6}}},
    {"it", 0x10, {{"IT", 1}, {"CH", 2}}},
    {"nl", 0x13, {{"NL", 1}, {"BE", 2}}},
    {"sv", 0x1D, {{"SE", 1}, {"FI", 2}}},
    {"fi", 0x0B, {{"FI", 1}}},
    {"nb", 0x14, {{"NO", 1}}},
    {"no", 0x14, {{"NO", 1}}},
    {"nn", 0x14, {{"NO", 2}}},
    {"da", 0x06, {{"DK", 1}}},
    {"pt", 0x16, {{"BR", 1}, {"PT", 2}}},
    {"cs", 0x05, {{"CZ", 1}}},
    {"hu", 0x0E, {{"HU", 1}}},
    {"pl", 0x15, {{"PL", 1}}},
    {"ar", 0x01, {{"SA", 1}, {"IQ", 2}, {"EG", 3}}},
    {"ru", 0x19, {{"RU", 1}}},
    {"vi", 0x2A, {{"VN", 1}}},
    {"zh", 0x04, {{"TW", 1}, {"CN", 2}, {"HK", 3}, {"SG", 4}, {"MO", 5}}},
    {"ja", 0x11, {{"JP", 1}}},
    {"tr", 0x1F, {{"TR", 1}}},
    {"el", 0x08, {{"GR", 1}}},
    {"ko", 0x12, {{"KR", 1}}},
};

} // namespace

// The selector keeps a reference, so the settings object must outlive it.
LanguageSelector::LanguageSelector(Config& settings, const std::string& availabilityPath)
    : settings(settings) {
    for (unsigned short i = 0; i < Count; ++i)
        names[i] = Languages[i].name;

    // A path that already carries a code ("TRVL49.LNG") gives the plain base name.
    std::filesystem::path path(availabilityPath);
    std::string base = path.stem().string();
    for (int k = 0; k < 2 && !base.empty() && std::isdigit(static_cast<unsigned char>(base.back()));
         ++k)
        base.pop_back();
    const std::string folder = path.parent_path().string();
    const std::string extension = path.extension().string();
    // With the path LNG/TRVL.LNG, slot 1 looks for LNG/TRVL49.LNG.
    for (unsigned short i = 0; i < Count; ++i) {
        std::string file = (folder.empty() ? "" : folder + "/") + base +
                           std::to_string(Languages[i].code) + extension;
        available[i] = FileExistsIgnoringExtensionCase(file);
    }

    settings.SetGroup(SettingsKeys::Settings);
    std::string stored = settings.ReadKey(SettingsKeys::Language);
    if (stored.empty()) {
        unsigned short detected = DetectLanguage();
        current = IsAvailable(detected) ? detected : 0;
        Store(current);
    } else {
        // The stored text is an index, not a file code: 1 means Deutsch. The range test has to
        // come before the array access.
        long index = TextToLong(stored);
        // A stored index whose file is gone falls back for this run only.
        current = (index >= 0 && index < Count && available[index])
                      ? static_cast<unsigned short>(index)
                      : 0;
    }
}

const std::string& LanguageSelector::GetName(unsigned short index) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    return index < Count ? names[index] : none;
}

unsigned short LanguageSelector::GetCountryCode() const {
    return IsAvailable(current) ? CodeOfIndex(current) : 1;
}

int LanguageSelector::GetCodePage() const {
    // The cases are slot indices: 11 to 13 are Czech, Hungarian and Polish, 23 is Chinese. Slots
    // not named here use 1252.
    switch (current) {
    case 11:
    case 12:
    case 13:
        return 1250;
    case 14:
        return 1256;
    case 15:
        return 1251;
    case 16:
        return 1258;
    case 23:
        return 950;
    case 24:
        return 932;
    default:
        return 1252;
    }
}

unsigned short LanguageSelector::CodeOfIndex(unsigned short index) {
    return index < Count ? Languages[index].code : 1;
}

unsigned short LanguageSelector::IndexOfCode(unsigned short code) {
    for (unsigned short i = 0; i < Count; ++i)
        if (Languages[i].code == code)
            return i;
    return 0;
}

void LanguageSelector::FillLanguageList(ListBox& list) const {
    list.Clear();
    for (unsigned short i = 0; i < Count; ++i) {
        if (!available[i])
            continue;
        // The position comes from the list itself, since skipped slots can make it differ from i.
        unsigned short pos = list.InsertEntry(names[i]);
        if (i == current)
            list.SelectEntryPos(pos);
    }
}

// Positions count available slots only, as FillLanguageList enters them: with slots 0, 1 and 4
// available, position 2 selects slot 4. A position past the last one changes and stores nothing.
void LanguageSelector::SetLanguageByPosition(unsigned short position) {
    unsigned short seen = 0;
    for (unsigned short i = 0; i < Count; ++i) {
        if (!available[i])
            continue;
        if (seen++ == position) {
            current = i;
            Store(i);
            return;
        }
    }
}

void LanguageSelector::SetLanguageByCode(unsigned short code) {
    // An unknown code gives index 0. Availability is not tested here; GetCountryCode answers 1 for
    // a language without a file.
    current = IndexOfCode(code);
    Store(current);
}

void LanguageSelector::Store(unsigned short index) {
    // The group is set each time because other users of the settings object may have switched it
    // since the constructor ran.
    settings.SetGroup(SettingsKeys::Settings);
    settings.WriteKey(SettingsKeys::Language, std::to_string(index));
}

unsigned short LanguageSelector::IndexOfLanguageId(unsigned short languageId) {
    for (unsigned short i = 0; i < Count; ++i)
        for (unsigned short id : Languages[i].languageIds)
            if (id == languageId)
                return i;
    return 0;
}

unsigned short LanguageSelector::IndexOfWinIniName(const std::string& name) {
    for (unsigned short i = 0; i < Count; ++i)
        for (const char* candidate : Languages[i].winIniNames)
            if (name == candidate)
                return i;
    return 0;
}

unsigned short LanguageSelector::DetectLanguage() {
    unsigned short id = SystemLanguageId();
    // Any other identifier settles the matter, even one that no slot lists; only these two go on
    // to win.ini.
    if (id != 0x0000 && id != 0x00FF)
        return IndexOfLanguageId(id);
    const char* windir = std::getenv("windir");
    if (!windir || !*windir)
        return 0;
    std::string file = ResolveExtensionCase(std::string(windir) + "/win.ini");
    if (!std::filesystem::exists(file))
        file = ResolveExtensionCase(std::string(windir) + "/WIN.INI");
    Config winIni(file);
    winIni.SetGroup("intl");
    return IndexOfWinIniName(winIni.ReadKey("sLanguage"));
}

unsigned short LanguageSelector::SystemLanguageId() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is not empty decides: with LC_ALL=C the result is 0x0000 even if
        // LANG names a language.
        if (value && *value)
            return LanguageIdOfLocale(value);
    }
    return 0x0000;
}

// Example: de_CH.UTF-8 is cut to de_CH, which has primary language 0x07 and sub-language 2; (2 <<
// 10) | 0x07 gives 0x0807, an identifier of the Deutsch slot.
unsigned short LanguageSelector::LanguageIdOfLocale(const std::string& locale) {
    // language[_TERRITORY][.codeset][@modifier]
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return 0x0000;
    size_t underscore = name.find('_');
    std::string language = name.substr(0, underscore);
    std::string territory = underscore == std::string::npos ? "" : name.substr(underscore + 1);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : territory)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const LocaleLanguage& entry : LocaleLanguages) {
        if (language != entry.language)
            continue;
        // A language without a known territory takes its main one, as a Windows user locale does.
        unsigned short sub = 1;
        for (const auto& [code, number] : entry.territories)
            if (territory == code)
                sub = number;
        return static_cast<unsigned short>((sub << 10) | entry.primary);
    }
    return 0x0409; // a language the table does not know reads as English
}
