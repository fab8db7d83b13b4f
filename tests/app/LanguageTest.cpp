// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FontSettings.h"
#include "context/LanguageSelector.h"
#include "platform/Config.h"
#include "platform/ListBox.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Sets one environment variable for the scope and restores it afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. Scopes on the same variable nest, since
    // each puts back what it found: CLocaleFallsBackToWinIni sets windir over the fixture's own
    // entry.
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied into a string before the variable changes, because setenv and
        // unsetenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            previous = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that did not exist before is removed again instead of being left behind empty.
    ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

private:
    // Just the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; the tests pass string literals.
    const char* name;
    std::optional<std::string> previous;
};

// A language folder with the availability files of the given codes, and a settings file.
class Languages : public testing::Test {
protected:
    // The files are empty, so their presence alone marks a language as installed: Install({1, 49})
    // creates TRVL1.LNG and TRVL49.LNG.
    void Install(std::initializer_list<int> codes) {
        for (int code : codes)
            WriteFile(dir.File("TRVL" + std::to_string(code) + ".LNG"), "");
    }
    std::string Availability() const { return dir.File("TRVL.LNG"); }
    // Opens its own Config on t.ini instead of asking the settings member, so the tests see what
    // the selector has written to the file.
    std::string StoredLanguage() {
        Config config(dir.File("t.ini"));
        config.SetGroup("Settings");
        return config.ReadKey("language");
    }
    // The settings member is already open on t.ini when a test calls this, so the tests also rely
    // on it seeing values written through another Config.
    void Store(const std::string& value) {
        Config config(dir.File("t.ini"));
        config.SetGroup("Settings");
        config.WriteKey("language", value);
    }

    // Declared before settings, which takes its path from it, and therefore destroyed after it.
    TempDir dir;
    Config settings{dir.File("t.ini")};
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are removed to let the tests steer
    // detection by LANG alone. Without windir, a win.ini of the host cannot take part either.
    ScopedEnv lcAll{"LC_ALL", nullptr};
    ScopedEnv lcMessages{"LC_MESSAGES", nullptr};
    ScopedEnv windir{"windir", nullptr};
};

TEST(LanguageTable, CodesAndIndices) {
    struct Case {
        unsigned short index, code;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 49}, Case{8, 997}, Case{10, 55}, Case{14, 96},
                          Case{17, 991}, Case{22, 996}, Case{23, 86}, Case{24, 81}}) {
        EXPECT_EQ(LanguageSelector::CodeOfIndex(c.index), c.code);
        EXPECT_EQ(LanguageSelector::IndexOfCode(c.code), c.index);
    }
    // An index past the table gives code 1 and an unknown code gives index 0, which are the two
    // halves of the English entry.
    EXPECT_EQ(LanguageSelector::CodeOfIndex(25), 1);
    EXPECT_EQ(LanguageSelector::IndexOfCode(47), 0);
}

// The encoding and the modifier after the locale name do not count. The index goes by the whole
// identifier and not by its primary language: 0x0407 and 0x0807 give index 1, but 0x0C07, German
// as well, gives 0.
TEST(LanguageTable, LocalesMapOntoWindowsIdentifiersAndIndices) {
    struct Case {
        const char* locale;
        unsigned short languageId;
        unsigned short index;
    };
    for (const Case& c :
         {Case{"de_CH.UTF-8", 0x0807, 1}, Case{"de_DE@euro", 0x0407, 1}, Case{"de_AT", 0x0C07, 0},
          Case{"fr_CA.UTF-8", 0x0C0C, 3}, Case{"en_GB.UTF-8", 0x0809, 0}, Case{"nb_NO", 0x0414, 8},
          Case{"pt_PT", 0x0816, 10}, Case{"zh_TW.Big5", 0x0404, 23}, Case{"ja_JP.SJIS", 0x0411, 24},
          Case{"sv", 0x041D, 6}, Case{"C", 0x0000, 0}, Case{"POSIX", 0x0000, 0},
          Case{"C.UTF-8", 0x0000, 0}, Case{"tr_TR", 0x041F, 0}}) {
        EXPECT_EQ(LanguageSelector::LanguageIdOfLocale(c.locale), c.languageId) << c.locale;
        // Looks up the expected identifier, not the one just computed, so that a mistake in the
        // first mapping does not show up as a failure of the second.
        EXPECT_EQ(LanguageSelector::IndexOfLanguageId(c.languageId), c.index) << c.locale;
    }
}

// The settings hold no language yet, so LANG decides: de_CH becomes 0x0807, then index 1, then
// code 49, whose file is installed. The index is stored, not the code.
TEST_F(Languages, FirstStartDetectsAnAvailableLanguageAndStoresIt) {
    ScopedEnv lang("LANG", "de_CH.UTF-8");
    Install({1, 49});
    LanguageSelector selector(settings, Availability());
    EXPECT_EQ(selector.GetCurrent(), 1);
    EXPECT_EQ(selector.GetCountryCode(), 49);
    EXPECT_EQ(StoredLanguage(), "1");
}

TEST_F(Languages, DetectedLanguageWithoutItsFileFallsBackToEnglish) {
    ScopedEnv lang("LANG", "de_CH.UTF-8");
    Install({1});
    LanguageSelector selector(settings, Availability());
    EXPECT_EQ(selector.GetCurrent(), 0);
    EXPECT_EQ(StoredLanguage(), "0");
}

TEST_F(Languages, CLocaleFallsBackToWinIni) {
    ScopedEnv lang("LANG", "C");
    // setenv copies the value, so the pointer from c_str() need only live until the constructor
    // returns.
    ScopedEnv win("windir", dir.Path().c_str());
    WriteFile(dir.File("win.ini"), "[intl]\r\nsLanguage=frc\r\n");
    Install({1, 33});
    LanguageSelector selector(settings, Availability());
    EXPECT_EQ(selector.GetCurrent(), 3);

    WriteFile(dir.File("win.ini"), "[intl]\r\nsLanguage=FRC\r\n"); // compared with case
    // Detection is called directly because the first selector has already stored a language, and a
    // stored one is used in place of detection.
    EXPECT_EQ(LanguageSelector::DetectLanguage(), 0);
}

// 30 lies beyond the last index, 2 is a valid index whose file is not installed, and -1 is
// negative. Unlike a first start, the fallback leaves the stored text as it was.
TEST_F(Languages, StoredIndexOutOfRangeOrUnavailableIsUsedAsEnglishWithoutRewriting) {
    Install({1, 49});
    for (const char* stored : {"30", "2", "-1"}) {
        Store(stored);
        LanguageSelector selector(settings, Availability());
        EXPECT_EQ(selector.GetCurrent(), 0) << stored;
        EXPECT_EQ(StoredLanguage(), stored);
    }
}

TEST_F(Languages, NoLanguageInstalledUsesCodeOne) {
    Store("1");
    LanguageSelector selector(settings, Availability());
    EXPECT_EQ(selector.GetCurrent(), 0);
    EXPECT_EQ(selector.GetCountryCode(), 1);
}

// The setter does not ask whether the language is installed: 81 is stored as index 24 although
// code 1 alone has a file. The unknown 999 becomes index 0.
TEST_F(Languages, SetLanguageByCodeStoresTheIndex) {
    Install({1});
    LanguageSelector selector(settings, Availability());
    selector.SetLanguageByCode(81);
    EXPECT_EQ(StoredLanguage(), "24");
    selector.SetLanguageByCode(999);
    EXPECT_EQ(StoredLanguage(), "0");
}

// Positions count just the installed languages, so with codes 1, 49 and 81 position 2 stands for
// index 24. Filling the list also selects the current language.
TEST_F(Languages, ListShowsAvailableLanguagesAndPositionsMapToIndices) {
    Install({1, 49, 81});
    Store("24");
    // The path may itself name one language's file; the others in the folder are still found.
    LanguageSelector selector(settings, dir.File("TRVL49.LNG"));
    ListBox list(nullptr);
    selector.FillLanguageList(list);
    ASSERT_EQ(list.GetEntryCount(), 3);
    EXPECT_EQ(list.GetEntry(2), "Japanese");
    EXPECT_EQ(list.GetSelectEntryPos(), 2);
    for (auto [position, index] : {std::pair{0, "0"}, std::pair{1, "1"}, std::pair{2, "24"}}) {
        selector.SetLanguageByPosition(static_cast<unsigned short>(position));
        EXPECT_EQ(StoredLanguage(), index);
    }
}

TEST(Fonts, DefaultsFollowTheLanguage) {
    TempDir dir;
    // The height key is present but empty, which has to count as not set: the defaults 14, 13 and
    // 12 are expected below.
    WriteFile(dir.File("t.ini"), "[Fonts]\r\nAppFontHeight=\r\n");
    Font japanese = FontSettings(dir.File("t.ini"), FontSettings::Script::Japanese).GetAppFont();
    EXPECT_EQ(japanese.GetName(), "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e");
    EXPECT_EQ(japanese.GetHeight(), 14);
    EXPECT_EQ(japanese.GetWeight(), FontWeight::Normal);
    Font chinese = FontSettings(dir.File("t.ini"), FontSettings::Script::Chinese).GetAppFont();
    EXPECT_EQ(chinese.GetHeight(), 13);
    Font other = FontSettings(dir.File("t.ini"), FontSettings::Script::Other).GetAppFont();
    EXPECT_EQ(other.GetName(), "MS Sans Serif");
    EXPECT_EQ(other.GetHeight(), 12);
    EXPECT_EQ(other.GetWeight(), FontWeight::Bold);
    EXPECT_EQ(other.GetCharSet(), CHARSET_SYSTEM);
    EXPECT_EQ(other.GetWidth(), 0);
}

TEST(Fonts, StoredValuesWinAndUnknownWeightIsLight) {
    TempDir dir;
    WriteFile(dir.File("t.ini"),
              "[Fonts]\r\nAppFont=Arial\r\nAppFontHeight=9\r\nAppFontWeight=thin\r\n");
    Font font = FontSettings(dir.File("t.ini"), FontSettings::Script::Other).GetAppFont();
    EXPECT_EQ(font.GetName(), "Arial");
    EXPECT_EQ(font.GetHeight(), 9);
    // The default weight for this script is Bold, so Light shows that an unrecognised word is not
    // treated like a missing value.
    EXPECT_EQ(font.GetWeight(), FontWeight::Light);
}

} // namespace
