// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "catalogue/FunctionCatalogue.h"
#include "platform/Config.h"
#include "platform/ProgramSettings.h"
#include "tests/support/TestSupport.h"
#include "text/Text.h"

namespace {

using Names = std::vector<std::string>;

// Text n of the main window's group reads "Tn"; the prefixes of composed names end in a blank.
std::string NumberedTexts() {
    // The lines carry no numbers of their own, so text n is the line at place n after the group
    // header; leaving one out would shift each name behind it.
    std::string file = "{MyWorkWindow}\r\n";
    for (int n = 0; n <= 30; ++n) {
        // These four are joined with a suffix when a function is named: "T4 " and "D" give the "T4
        // D" of the lists below, "T8 " and "1" give "T8 1".
        const bool prefix = n == 4 || n == 6 || n == 7 || n == 8;
        file += "[T" + std::to_string(n) + (prefix ? " " : "") + "]\r\n";
    }
    return file;
}

// Gives each test its own folder with numbered texts and an empty settings file, so that expected
// names do not depend on a language and no choice is left over from another test.
class Catalogue : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir.File("texts.lng"), NumberedTexts());
        Text::LoadText(dir.File("texts.lng"));
        Settings("");
    }
    // The catalogue is stored while the settings are still open, because its choices go into that
    // file. Store also empties it, so no entries are left once the settings and texts are gone.
    void TearDown() override {
        catalogue.Store();
        CloseProgramSettings();
        Text::FreeResources();
    }

    // Replaces the whole settings file. The old settings are closed before the file is rewritten
    // and opened only afterwards, so the next Rebuild reads the new content. Entries still in the
    // catalogue are not touched: that Rebuild first stores them into the new file.
    void Settings(const std::string& content) {
        CloseProgramSettings();
        WriteFile(ini, content);
        OpenProgramSettings(ini);
    }
    // Reads through a Config of its own instead of the open program settings, so a test sees what
    // has reached the file. A key that was never written reads as an empty string.
    std::string Stored(const char* group, const std::string& key) {
        Config config(ini);
        config.SetGroup(group);
        return config.ReadKey(key);
    }
    // Keeps the order of the catalogue, so comparing with an expected list checks the order as
    // well as the choice of functions.
    Names Offered() const {
        Names names;
        for (const auto& entry : catalogue.Entries())
            names.push_back(entry->name);
        return names;
    }
    // A missing name fails the test but still yields a usable entry, so the remaining checks run
    // instead of dereferencing null. Fetch the entry again after a Rebuild or Store, as Store
    // empties the catalogue.
    FunctionEntry& Entry(const std::string& name) {
        FunctionEntry* entry = catalogue.FindByName(name);
        EXPECT_NE(entry, nullptr) << name;
        // Shared by all calls: what a test writes into it after a failed lookup is still there at
        // the next one.
        static FunctionEntry none(0, 0, 0, 0, 0, "", 0, 0, 0, 0);
        return entry ? *entry : none;
    }

    // The order of these members matters: the path of ini is made from dir, which therefore has to
    // be constructed first.
    TempDir dir;
    const std::string ini = dir.File("Tarvolin.ini");
    FunctionCatalogue catalogue;
};

// The pointer to member names the one family flag to set, so a single helper serves the TRX, the
// Lumetta and the Orb; the other flags keep their defaults.
DeviceFacts Model(std::uint32_t deviceType, bool DeviceFacts::*family, std::uint32_t version) {
    DeviceFacts facts;
    facts.deviceType = deviceType;
    facts.*family = true;
    facts.softwareVersion = version;
    return facts;
}
// The tests use 351, 352 and 360 because the offer changes between them: five names join at 352
// and "dE CIE-94" at 360.
DeviceFacts Trx52(std::uint32_t version) {
    return Model(0x1000, &DeviceFacts::trx, version);
}
DeviceFacts Lumetta(std::uint32_t version) {
    return Model(0x400000, &DeviceFacts::lumetta, version);
}
DeviceFacts Orb() {
    return Model(0x4, &DeviceFacts::orb, 0);
}

// The full offer in catalogue order. The expectations for 351 and 360 are derived from it, so a
// change here changes those cases too.
const Names Trx52At352 = {"T1",
                          "T2",
                          "T26",
                          "T3",
                          "D[B]",
                          "D[C]",
                          "D[M]",
                          "D[Y]",
                          "T2 (0.123)",
                          "T3 (0.123)",
                          "xyY",
                          "CIE Lab",
                          "CIE LCh(ab)",
                          "CIE Luv",
                          "CIE LCh(uv)",
                          "CIE XYZ",
                          "RxRyRz",
                          "Hunter Lab",
                          "LAB mg",
                          "LCH mg",
                          "dxyY",
                          "CIE dLab dE",
                          "CIE dLCH(ab) dE",
                          "CIE dLuv dE",
                          "CIE dLCH(uv) dE",
                          "CIE dXYZ",
                          "dRxRyRz",
                          "Hunter dLab dE",
                          "dLAB mg dE",
                          "dLCH mg dE",
                          "dE FMC II",
                          "dE CMC",
                          "T8 1",
                          "T8 2",
                          "T8 3",
                          "T8 4",
                          "T23",
                          "T24",
                          "T25",
                          "T28",
                          "T29",
                          "T4 D",
                          "T4 R",
                          "Tint index CIE",
                          "T6 CIE",
                          "T6 ASTM E313",
                          "T6 Berger",
                          "T6 Stensby",
                          "T6 R457",
                          "T7 ASTM E313",
                          "T7 ASTM D1925"};

// Works on its own copy, so the shared list stays as it is. A name in gone that the list lacks is
// ignored without notice.
Names Without(Names names, const Names& gone) {
    std::erase_if(names, [&](const std::string& n) {
        return std::find(gone.begin(), gone.end(), n) != gone.end();
    });
    return names;
}
// The name given as after has to be in the list; otherwise find returns the end and the insertion
// point would lie beyond it.
Names InsertedAfter(Names names, const std::string& after, const std::string& name) {
    names.insert(std::find(names.begin(), names.end(), after) + 1, name);
    return names;
}

// "T4 R" has to stay last, because the transmission case is made by replacing the last name with
// "T4 T".
const Names LumettaReflectance = {"T1",      "T2",      "T26",         "T3",         "D[B]",
                                  "D[C]",    "D[M]",    "D[Y]",        "T2 (0.123)", "T3 (0.123)",
                                  "xyY",     "CIE Lab", "CIE LCh(ab)", "CIE Luv",    "CIE LCh(uv)",
                                  "CIE XYZ", "RxRyRz",  "Hunter Lab",  "LAB mg",     "LCH mg",
                                  "T28",     "T29",     "T4 D",        "T4 R"};

// One instrument and mode with the complete list expected for them; an empty list means that
// nothing may be offered.
struct BuildCase {
    const char* what;
    int deviceClass;
    DeviceFacts device;
    int mode;
    Names offered;
};

// Each case writes its mode and rebuilds the same catalogue. The device class can outweigh the
// model: a TRX 52 under class 3 gets only T23, T24 and T25.
TEST_F(Catalogue, OffersWhatTheInstrumentAndTheModeAllow) {
    Names lumettaTransmission = LumettaReflectance;
    lumettaTransmission.back() = "T4 T";
    const BuildCase cases[] = {
        {"Orb in emission", 5, Orb(), 1, {"T1", "xyY", "CIE XYZ", "RGB", "T29", "T4 E"}},
        {"Orb in a mode no function has", 5, Orb(), 40, {}},
        {"printout class 3", 3, Trx52(360), 0, {"T23", "T24", "T25"}},
        {"TRX 52 at 351", 0, Trx52(351), 0,
         Without(Trx52At352, {"CIE LCh(uv)", "LAB mg", "LCH mg", "CIE dLCH(uv) dE", "dLAB mg dE"})},
        {"TRX 52 at 352", 0, Trx52(352), 0, Trx52At352},
        {"TRX 52 at 360", 0, Trx52(360), 0, InsertedAfter(Trx52At352, "dE CMC", "dE CIE-94")},
        // The mode restricts only the Orb and the Lumetta.
        {"TRX 52 in emission", 0, Trx52(352), 1, Trx52At352},
        // The versions of the TRX instruments do not hold for the Lumetta.
        {"Lumetta at 100, reflectance", 0, Lumetta(100), 0, LumettaReflectance},
        {"Lumetta at 100, emission", 0, Lumetta(100), 1, {"T1", "xyY", "CIE XYZ", "T29", "T4 E"}},
        {"Lumetta at 100, transmission", 0, Lumetta(100), 2, lumettaTransmission},
        {"Lumetta at 360, reflectance", 0, Lumetta(360), 0, LumettaReflectance},
        {"nothing identified, class 0", 0, DeviceFacts{}, 0, {}},
        {"nothing identified, class 5", 5, DeviceFacts{}, 1, {}},
    };
    for (const BuildCase& c : cases) {
        // Rebuild takes the mode from the settings, not from its arguments, so it has to be in the
        // file beforehand. The entries of the previous case are stored into other groups and leave
        // Mode alone.
        Settings("[Settings]\r\nMode=" + std::to_string(c.mode) + "\r\n");
        catalogue.Rebuild(DeviceClassOf(c.deviceClass), c.device);
        EXPECT_EQ(Offered(), c.offered) << c.what;
    }
}

TEST_F(Catalogue, EntriesCarryTheirRequestAndFormat) {
    DeviceFacts everyModel;
    // All type bits are set but no family flag, so one Rebuild gives rows that no single model
    // above has together, such as "RGB" and "dE CIE-94".
    everyModel.deviceType = 0xffffffff;
    catalogue.Rebuild(DeviceClass::SerialFamily, everyModel);
    struct Format {
        const char* name;
        int kind, code, width, decimals;
    };
    // A code has meaning only together with its kind: "xyY" and "dxyY" both have code 0 and differ
    // in kind, 0 and 1. The last two numbers are width and decimals, so "T9 (0.123)" has 7 and 3.
    const Format formats[] = {
        {"T1", 5, 0, 0, 0},    {"T26", 3, 3, 7, 2},        {"T9 (0.123)", 3, 2, 7, 3},
        {"xyY", 0, 0, 9, 4},   {"RGB", 0, 99, 3, 0},       {"CIE LCh(uv)", 0, 13, 7, 2},
        {"dxyY", 1, 0, 9, 4},  {"dE CIE-94", 4, 18, 7, 2}, {"T8 4", 4, 27, 7, 2},
        {"T25", 6, 2, 0, 0},   {"T28", 7, 0, 0, 0},        {"T4 R", 2, 0, 7, 4},
        {"T4 T5", 2, 3, 7, 1}, {"T6 R457", 4, 4, 7, 4},    {"T7 ASTM D1925", 4, 6, 7, 2},
    };
    for (const Format& f : formats) {
        const FunctionEntry& entry = Entry(f.name);
        EXPECT_EQ(entry.kind, f.kind) << f.name;
        EXPECT_EQ(entry.code, f.code) << f.name;
        EXPECT_EQ(entry.width, f.width) << f.name;
        EXPECT_EQ(entry.decimals, f.decimals) << f.name;
    }
    EXPECT_EQ(catalogue.Entries().size(), 59u) << "every row but those of the Lumetta and the Orb";

    Settings("[Settings]\r\nMode=2\r\n");
    // Mode 2 is needed here, since the Lumetta gets "T4 T" in transmission and "T4 R" in
    // reflectance. It has six decimals, against the four of "T4 R" above.
    catalogue.Rebuild(DeviceClass::SerialFamily, Lumetta(0));
    EXPECT_EQ(Entry("T4 T").decimals, 6);
}

// The three columns belong to the three names in the test below; selected and positions are text,
// so that unreadable and oversized values can be tried.
struct StoredPlaces {
    const char* what;
    const char* selected[3];
    const char* positions[3];
    int expected[3];   // positions after loading
    int typedOrder[3]; // index of the entry FindAtPosition gives for 0, 1, 2; -1 none
};

// Selected entries are ranked by stored place: 3, 7, 9 become 0, 1, 2. Of two at the same place
// only the first in catalogue order is ranked; with two at 5 the second keeps 5 and is not found
// at 0 to 2. Unreadable places count as 0, so -4, 2147483647 and "abc" rank as 0, 2 and 1. Numbers
// too large for an int still sort above or below 0 by their sign.
TEST_F(Catalogue, LoadingRenumbersTheStoredPlaces) {
    const char* names[3] = {"xyY", "CIE Lab", "CIE XYZ"}; // in catalogue order
    const StoredPlaces cases[] = {
        {"gaps", {"1", "1", "1"}, {"3", "7", "9"}, {0, 1, 2}, {0, 1, 2}},
        {"order by place", {"1", "1", "1"}, {"9", "7", "3"}, {2, 1, 0}, {2, 1, 0}},
        // The second of two at 0 keeps its place behind the first and is never typed.
        {"two at 0", {"1", "1", "1"}, {"0", "0", "1"}, {0, 0, 1}, {0, 2, -1}},
        {"two at 5", {"1", "1", "0"}, {"5", "5", "2"}, {0, 5, 0}, {0, -1, -1}},
        {"unselected keep no place", {"0", "1", "0"}, {"4", "6", "8"}, {0, 0, 0}, {1, -1, -1}},
        {"garbage places", {"1", "1", "1"}, {"-4", "2147483647", "abc"}, {0, 2, 1}, {0, 2, 1}},
        {"huge places",
         {"1", "1", "1"},
         {"99999999999999", "-99999999999999", ""},
         {2, 0, 1},
         {1, 2, 0}},
        // Only the low eight bits of the stored flag count.
        {"garbage flags", {"yes", "-1", "256"}, {"1", "2", "3"}, {0, 0, 0}, {1, -1, -1}},
    };
    for (const StoredPlaces& c : cases) {
        // Flag and place are stored in two groups under the same key, the name of the function.
        std::string file = "[Functions]\r\n";
        for (int i = 0; i < 3; ++i)
            file += std::string(names[i]) + "=" + c.selected[i] + "\r\n";
        file += "[FunctionsPosInList]\r\n";
        for (int i = 0; i < 3; ++i)
            file += std::string(names[i]) + "=" + c.positions[i] + "\r\n";
        Settings(file);
        catalogue.Rebuild(DeviceClass::SerialFamily, Trx52(360));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Entry(names[i]).position, c.expected[i]) << c.what << " " << names[i];
        for (int n = 0; n < 3; ++n) {
            // Gives null where no selected entry has the place, which the table writes as -1 and
            // the comparison as "none".
            const FunctionEntry* found = catalogue.FindAtPosition(n);
            const int expected = c.typedOrder[n];
            EXPECT_EQ(found ? found->name : "none", expected < 0 ? "none" : names[expected])
                << c.what << " at " << n;
        }
        // Empties the catalogue before the next case. Otherwise the next Rebuild would first store
        // these flags and places over the file just written for that case.
        catalogue.Store();
    }
}

// The places set are 0, 10, 20 and 30. Without "xyY" at 10, the remaining 0, 20 and 30 become 0, 1
// and 2. "T29" comes first although it stands behind the others but "dE CMC" does not precede it
// in the catalogue either, so the place decides.
TEST_F(Catalogue, RenumberClosesTheGapsLeftByTheOperator) {
    catalogue.Rebuild(DeviceClass::SerialFamily, Trx52(360));
    const char* picked[] = {"T29", "xyY", "CIE Lab", "dE CMC"};
    for (int i = 0; i < 4; ++i) {
        Entry(picked[i]).selected = 1;
        Entry(picked[i]).position = 10 * i;
    }
    Entry("xyY").selected = 0; // removed by the operator
    catalogue.Renumber();
    EXPECT_EQ(catalogue.FindAtPosition(0)->name, "T29");
    EXPECT_EQ(catalogue.FindAtPosition(1)->name, "CIE Lab");
    EXPECT_EQ(catalogue.FindAtPosition(2)->name, "dE CMC");
    EXPECT_EQ(catalogue.FindAtPosition(3), nullptr);
    // An entry no longer selected loses its place: the 10 set above is reset to 0.
    EXPECT_EQ(Entry("xyY").position, 0);
}

// Rebuild first stores the present entries, then builds the new ones and reads their choice back
// from the file. The choice therefore passes from one instrument to the next only through the
// settings.
TEST_F(Catalogue, TheChoiceSurvivesRebuildsAndInstrumentsThatLackIt) {
    catalogue.Rebuild(DeviceClass::SerialFamily, Trx52(360));
    Entry("CIE Lab").selected = 1;
    Entry("CIE Lab").position = 1;
    Entry("LAB mg").selected = 1;
    Entry("LAB mg").position = 0;
    Entry("dE CIE-94").selected = 1;
    Entry("dE CIE-94").position = 2;
    // Nothing reaches the file before the next store.
    EXPECT_EQ(Stored("Functions", "CIE Lab"), "");

    catalogue.Rebuild(DeviceClass::SerialFamily, Trx52(360));
    EXPECT_EQ(Stored("Functions", "CIE Lab"), "1");
    EXPECT_EQ(Stored("FunctionsPosInList", "CIE Lab"), "1");
    // Functions that are not selected are written too, with an explicit 0 for flag and place.
    EXPECT_EQ(Stored("Functions", "xyY"), "0");
    EXPECT_EQ(Stored("FunctionsPosInList", "xyY"), "0");
    EXPECT_EQ(catalogue.FindAtPosition(0)->name, "LAB mg");
    EXPECT_EQ(catalogue.FindAtPosition(1)->name, "CIE Lab");
    EXPECT_EQ(catalogue.FindAtPosition(2)->name, "dE CIE-94");

    // An instrument without two of them: they are stored as not selected and stay so.
    catalogue.Rebuild(DeviceClass::SerialFamily, Trx52(351));
    EXPECT_EQ(Stored("Functions", "LAB mg"), "0");
    EXPECT_EQ(Stored("Functions", "dE CIE-94"), "0");
    // "CIE Lab" moves up from place 1 to 0, because "LAB mg", which stood before it, is not
    // offered at 351.
    EXPECT_EQ(catalogue.FindAtPosition(0)->name, "CIE Lab");
    catalogue.Rebuild(DeviceClass::SerialFamily, Trx52(360));
    // The function is offered again, but its flag is read from the file, where the Rebuild for 351
    // left 0.
    EXPECT_EQ(Entry("LAB mg").selected, 0);
    EXPECT_EQ(catalogue.FindAtPosition(0)->name, "CIE Lab");

    // A printout instrument keeps only the printout functions; the catalogue's end stores too.
    catalogue.Rebuild(DeviceClass::Q33x, Trx52(360));
    EXPECT_EQ(Stored("Functions", "CIE Lab"), "0");
    // Set directly on the entry and without a place, so the place stored below is the 0 it already
    // had.
    catalogue.FindByName("T24")->selected = 1;
    catalogue.Store();
    EXPECT_EQ(Stored("Functions", "T24"), "1");
    EXPECT_EQ(Stored("FunctionsPosInList", "T24"), "0");
    // Store writes the entries and then drops them, so a lookup afterwards finds nothing until the
    // next Rebuild.
    EXPECT_TRUE(catalogue.Entries().empty());
    EXPECT_EQ(catalogue.FindByName("T24"), nullptr);
}

} // namespace
