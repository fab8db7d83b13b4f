// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ColorTexts.h"
#include "color/ColorName.h"
#include "color/ConditionTexts.h"
#include "color/TrxSet.h"
#include "platform/Config.h"
#include "platform/Responder.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks how measurement conditions move between the settings file, the codes held by a TrxSet and
// the words shown or sent out. A settings file is written, a Config opens it, and a TrxSet turns
// its words into codes, using the device type to decide which filters are allowed. Saving goes the
// other way and must give a file that loads to the same conditions. The words depend on texts held
// for the whole process, so these are loaded before each test and freed after it, and a test that
// changes the language has to do so before it asks for a text.
class Conditions : public testing::Test {
protected:
    void SetUp() override { LoadColorTexts(1); }
    void TearDown() override { Text::FreeResources(); }

    // Every call in a test uses the same path, so the Config has to be opened after the call and
    // belongs to that one case.
    std::string SettingsWith(const std::string& lines) {
        const std::string path = dir.File("Tarvolin.ini");
        WriteFile(path, "[TRXSettings]\r\n" + lines);
        return path;
    }

    // The fixture is built anew for each test, so no settings file is carried over to the next
    // one.
    TempDir dir;
};

// The expected codes follow the order of the getters below, not the argument order of
// MeasurementConditions, which is filter, white base, illuminant, daylight number, observer,
// density standard.
struct LoadCase {
    const char* settings;
    unsigned long deviceType;
    int illumination, dxx, observer, density, whiteBase, filter;
};

TEST_F(Conditions, LoadingFollowsTheStoredWordsAndTheFilterRow) {
    // The first row shows the defaults that a missing or unusable word falls back to. Each setting
    // falls back alone, so one bad line leaves the others as stored. A filter the device does not
    // offer becomes 2 in row 0 and 1 in the other rows used here. Daylight numbers are accepted
    // from 30 to 300.
    const LoadCase cases[] = {
        {"", 0, 2, 55, 0, 2, 1, 2},
        {"Illumination=Dxx\r\nDxxTempNr=65\r\n", 0, 16, 65, 0, 2, 1, 2},
        {"Illumination=dxx\r\n", 0, 2, 55, 0, 2, 1, 2}, // "Dxx" only as written
        {"Illumination=d50\r\n", 0, 3, 55, 0, 2, 1, 2},
        {"Illumination=f12\r\n", 0, 35, 55, 0, 2, 1, 2},
        {"Illumination=Il2\r\n", 0, 9, 55, 0, 2, 1, 2},
        {"Illumination=\r\n", 0, 2, 55, 0, 2, 1, 2},
        {"Illumination=Halogen\r\n", 0, 2, 55, 0, 2, 1, 2},
        {"DxxTempNr=29\r\n", 0, 2, 55, 0, 2, 1, 2},
        {"DxxTempNr=30\r\n", 0, 2, 30, 0, 2, 1, 2},
        {"DxxTempNr=300\r\n", 0, 2, 300, 0, 2, 1, 2},
        {"DxxTempNr=301\r\n", 0, 2, 55, 0, 2, 1, 2},
        {"DxxTempNr=65566\r\n", 0, 2, 55, 0, 2, 1, 2}, // would wrap to 30 in 16 bits
        {"DxxTempNr=warm\r\n", 0, 2, 55, 0, 2, 1, 2},
        {"Observer=10\r\n", 0, 2, 55, 1, 2, 1, 2},
        {"Observer=10\xB0\r\n", 0, 2, 55, 1, 2, 1, 2},
        {"Observer=2\r\n", 0, 2, 55, 0, 2, 1, 2},
        {"Observer=ten\r\n", 0, 2, 55, 0, 2, 1, 2},
        {"DensityStd=ANSI T\r\n", 0, 2, 55, 0, 1, 1, 2},
        {"DensityStd=ansi t\r\n", 0, 2, 55, 0, 2, 1, 2}, // case matters here
        {"DensityStd=SPI\r\n", 0, 2, 55, 0, 4, 1, 2},
        {"WhiteBase=pap\r\n", 0, 2, 55, 0, 2, 0, 2},
        {"WhiteBase=Paper\r\n", 0, 2, 55, 0, 2, 1, 2},
        {"Filter=uv\r\n", 0, 2, 55, 0, 2, 1, 5},
        {"Filter=D8t\r\n", 0x400000, 2, 55, 0, 2, 1, 1}, // row 2 lacks it
        {"Filter=D8t\r\n", 2, 2, 55, 0, 2, 1, 9},        // row 6 has it
        {"Filter=Pol\r\n", 2, 2, 55, 0, 2, 1, 7},
        {"Filter=Cust\r\n", 0x200000, 2, 55, 0, 2, 1, 1},
        {"Filter=Repro\r\n", 0x1000000, 2, 55, 0, 2, 1, 4},
        {"Filter=Repro\r\n", 0x800000, 2, 55, 0, 2, 1, 1},
        {"Filter=???\r\n", 0, 2, 55, 0, 2, 1, 2}, // text 0 is not searched
        {"Filter=\r\n", 32, 2, 55, 0, 2, 1, 1},
        {"Illumination=\xFF\xFE\x01[\r\nObserver=\x80\r\nFilter=]]\r\nWhiteBase=\xB0\r\n", 0, 2, 55,
         0, 2, 1, 2},
    };
    for (const LoadCase& c : cases) {
        Config config(SettingsWith(c.settings));
        TrxSet set(&config, c.deviceType);
        const std::string where = std::string("settings: ") + c.settings;
        EXPECT_EQ(set.GetIllumination(), c.illumination) << where;
        EXPECT_EQ(set.GetDxxTempNr(), c.dxx) << where;
        EXPECT_EQ(set.GetObserver(), c.observer) << where;
        EXPECT_EQ(set.GetDensityStd(), c.density) << where;
        EXPECT_EQ(set.GetWhiteBase(), c.whiteBase) << where;
        EXPECT_EQ(set.GetFilter(), c.filter) << where;
    }
}

// The row limits which stored filter words are accepted: Repro loads with 0x1000000 (row 4) but
// not with 0x800000 (row 3). Types that are not known, such as 4, use row 0.
TEST_F(Conditions, DeviceTypesPickTheirFilterRow) {
    const std::pair<unsigned long, int> rows[] = {
        {0, 0},         {0x1, 1},       {0x10, 1},       {0x100, 1},    {0x1000, 1},
        {0x10000, 1},   {0x100000, 1},  {0x200000, 1},   {0x400000, 2}, {0x800000, 3},
        {0x1000000, 4}, {0x2000000, 4}, {0x10000000, 4}, {2, 6},        {32, 7},
        {4, 0},         {0x4000000, 0},
    };
    for (auto [deviceType, row] : rows)
        EXPECT_EQ(FilterRowForDeviceType(deviceType), row) << std::hex << deviceType;
    for (const auto& row : FilterRows) {
        // The last two entries of each row must stay 0, so a row has room for at most
        // FilterRowLength - 2 filters.
        EXPECT_EQ(row[FilterRowLength - 2], 0);
        EXPECT_EQ(row[FilterRowLength - 1], 0);
    }
}

TEST_F(Conditions, SaveStoresTheWordsAndReloadsTheSameConditions) {
    const std::string path = SettingsWith("Observer=10\r\nFilter=UV\r\nWhiteBase=PAP\r\n");
    Config config(path);
    {
        TrxSet set(&config, 0);
        // Illuminant 20 is one of several codes stored under the word Dxx, which loads as 16. The
        // daylight number 75 is stored on its own line and keeps the spectrum the same.
        set.SetConditions(MeasurementConditions(-1, 0, 20, 75, 1, 3));
        EXPECT_EQ(set.GetFilter(), 1); // a filter that is not set becomes "No"
        ASSERT_TRUE(set.Save());
    }
    const std::string file = ReadFile(path);
    // The carriage return after the 10 proves that the value ends there; without it a following
    // degree byte would go unnoticed.
    for (const char* line : {"Illumination=Dxx", "DxxTempNr=75", "Observer=10\r",
                             "DensityStd=DIN NB", "WhiteBase=Pap", "Filter=No"})
        EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
    EXPECT_EQ(file.find('\xB0'), std::string::npos);

    // The new set reads through the Config that was just written to, so saved values must be
    // visible without opening the file again.
    TrxSet again(&config, 0);
    MeasurementConditions reloaded;
    again.GetConditions(reloaded);
    EXPECT_EQ(reloaded, MeasurementConditions(1, 0, 16, 75, 1, 3));

    // A code without a word of its own is stored as a word that loads as the default.
    again.SetConditions(MeasurementConditions(2, 1, 5, 65, 0, 6));
    ASSERT_TRUE(again.Save());
    TrxSet defaults(&config, 0);
    EXPECT_EQ(defaults.GetIllumination(), 2);
    EXPECT_EQ(defaults.GetDensityStd(), 2);
}

// Neither a missing Config nor a path in a folder that does not exist stops a set from being
// built. Only Save reports it, so callers have to look at its result.
TEST_F(Conditions, SaveFailsWithoutAWritableSettingsFile) {
    TrxSet none(nullptr, 0);
    EXPECT_EQ(none.GetIllumination(), 2);
    EXPECT_FALSE(none.Save());

    Config unwritable(dir.File("missing-folder/Tarvolin.ini"));
    TrxSet set(&unwritable, 0);
    EXPECT_FALSE(set.Save());
}

TEST_F(Conditions, OlderSettingsLoadTheSameInEveryLanguage) {
    // As an older installation wrote them: observer without its degree byte.
    const std::string path = SettingsWith("Illumination=F11\r\nDxxTempNr=50\r\nObserver=10\r\n"
                                          "DensityStd=DIN NB\r\nWhiteBase=Pap\r\nFilter=D65\r\n");
    const MeasurementConditions expected(3, 0, 34, 50, 1, 3);
    for (int language : {1, 49}) {
        // This replaces the language the fixture loaded. It has to come before the set is built,
        // since the constructor is what reads the stored words.
        LoadColorTexts(language);
        Config config(path);
        TrxSet set(&config, 0);
        MeasurementConditions loaded;
        set.GetConditions(loaded);
        EXPECT_EQ(loaded, expected) << "language " << language;
    }
}

TEST_F(Conditions, KeysAndDisplayTexts) {
    EXPECT_EQ(IlluminantFromKey("D50"), 3);
    EXPECT_EQ(IlluminantFromKey("Il4"), 11);
    EXPECT_EQ(IlluminantFromKey("Dxx3"), 18);
    EXPECT_EQ(IlluminantFromKey("F11"), 34);
    EXPECT_EQ(IlluminantFromKey("F12"), 35);
    // Case counts in this lookup, although the stored word d50 loads as D50. A key that is not
    // found gives 35, which is also the code of F12, so the result alone does not tell the two
    // apart.
    EXPECT_EQ(IlluminantFromKey("d65"), 35);
    EXPECT_EQ(IlluminantDisplayText(9, 65), "Il2");
    // For a daylight code the text is made from the number passed along, 55 to D55; for codes such
    // as 9 and 35 the number is ignored.
    EXPECT_EQ(IlluminantDisplayText(21, 55), "D55");
    EXPECT_EQ(IlluminantDisplayText(35, 55), "F12");
    EXPECT_EQ(IlluminantDisplayText(5, 55), "");
    EXPECT_EQ(ObserverFromKey("10"), 1);
    EXPECT_EQ(ObserverFromKey("2"), 0);
    EXPECT_EQ(ObserverFromKey("x"), 0);
    EXPECT_EQ(ObserverDisplayText(1), "10\xB0");
    EXPECT_EQ(ObserverDisplayText(2), "");
    EXPECT_EQ(FilterFromKey("D8e"), 8);
    // Text 0 can be shown but not looked up, so its own text gives 1, just as an unknown key does.
    EXPECT_EQ(FilterFromKey("???"), 1);
    EXPECT_EQ(FilterFromKey("pol"), 1);
    EXPECT_EQ(FilterDisplayText(0), "???");
    EXPECT_EQ(FilterDisplayText(10), "");
    EXPECT_EQ(WhiteBaseFromKey("Pap"), 0);
    EXPECT_EQ(WhiteBaseFromKey("Abs"), 1);
    EXPECT_EQ(WhiteBaseDisplayText(2), "");
    EXPECT_EQ(DensityStandardFromKey("ANSIM"), 6);
    EXPECT_EQ(DensityStandardFromKey("DS1"), 8);
    EXPECT_EQ(DensityStandardFromKey(""), 2);
    EXPECT_EQ(DensityStandardDisplayText(3), "DIN NB");
    EXPECT_EQ(DensityStandardDisplayText(5), "");

    // The output texts are a set of their own. White base 0 is PAP here and Pap in the settings,
    // filter 7 is D8I here while Pol is stored for it, and the observer has no degree sign.
    const ConditionOutputTexts texts =
        GetConditionOutputTexts(MeasurementConditions(7, 0, 16, 50, 1, 0));
    EXPECT_EQ(texts.whiteBase, "PAP");
    EXPECT_EQ(texts.illuminant, "D50");
    EXPECT_EQ(texts.observer, "10");
    EXPECT_EQ(texts.densityStandard, "ANSI A");
    EXPECT_EQ(texts.filter, "D8I");
}

TEST_F(Conditions, DegreeSignFollowsTheLanguage) {
    const std::string empty = dir.File("NONE");
    // A file of one group, which only sets the language.
    WriteFile(empty + "81.lng", "{Language}\r\n[81]\r\n");
    WriteFile(empty + "86.lng", "{Language}\r\n[86]\r\n");
    Text::FreeResources();
    Text::LoadText(empty, 81);
    EXPECT_EQ(ObserverDisplayText(0), "2\xDF");
    Text::LoadText(empty, 86);
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(ObserverDisplayText(1), "10\xA1"
                                      "C");
    EXPECT_EQ(GetConditionOutputTexts(MeasurementConditions(1, 1, 2, 65, 1)).observer, "10");
}

TEST_F(Conditions, ColorNamesComeFromTheLanguage) {
    TaggedSpectrum grey;
    for (float& v : grey.values)
        v = 0.2f;
    EXPECT_EQ(ColorNameText(grey), "Grey");
    TaggedSpectrum red;
    // A step at 600 nm, with 0.8 from there on and 0.05 below, is enough to land in the red class.
    for (int i = 0; i < SpectrumSize; ++i)
        red.values[i] = SpectrumWavelength(i) >= 600 ? 0.8f : 0.05f;
    EXPECT_EQ(ColorNameText(red), "Red");
    // The spectra stay the same; the name is looked up at each call, so the new language shows at
    // once.
    LoadColorTexts(49);
    EXPECT_EQ(ColorNameText(grey), "Grau");
    EXPECT_EQ(ColorNameText(red), "Rot");
}

TEST_F(Conditions, UnsupportedObserverTellsTheOperator) {
    // The responder has to exist before the calls, as it records the message boxes they raise.
    ScriptedResponder responder;
    EXPECT_EQ(ObserverTableWithNotice(1).Y().GetSum(), ObserverTable(1).Y().GetSum());
    EXPECT_TRUE(responder.Boxes().empty());
    // The notice does not stop the call: it still returns a table, filled with zeros, which can be
    // used like any other.
    const ObserverTable custom = ObserverTableWithNotice(4);
    EXPECT_EQ(custom.X().GetSum(), 0.0f);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Info);
    EXPECT_EQ(responder.Boxes()[0].parent, nullptr);
    EXPECT_EQ(responder.Boxes()[0].text,
              "Client specific observer angle not supported!\nUse 2 or 10 degree observer!");
}

} // namespace
