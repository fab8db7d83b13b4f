// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbinterface/Conditions.h"

#include "ktimanager/Exception.h"
#include "orbinterface/OrbInterface.h"

#include <gtest/gtest.h>

namespace {

// Builds a condition list from the given texts. The 6 adds no entries of its own: five texts make
// a list that ApplyConditions refuses as too short.
OrbInterfaceString Slots(std::initializer_list<const char*> texts) {
    OrbInterfaceString list(6);
    for (const char* text : texts)
        list.AddString(text);
    return list;
}

} // namespace

// Five named conditions become six entries, because the illumination fills two slots: illuminant,
// then temperature. The order is filter, white base, illuminant, temperature, observer, density
// standard.
TEST(OrbConditions, ReadingSplitsTheDaylightTemperature) {
    struct Case {
        const char* illumination;
        const char* illuminant;
        const char* temperature;
    };
    // The temperature is the text between the first and second colon, so ":extra" is dropped.
    // Without a colon its slot is an empty string, which keeps the later entries at their places.
    const Case cases[] = {
        {"Dxx, Temperature:5000", "Dxx", "5000"},
        {"Dxx", "Dxx", ""},
        {"Dxx, Temperature:5000:extra", "Dxx", "5000"},
        {"D65", "D65", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.illumination);
        kti::KTMeasureConditions conditions;
        conditions.SetMeasureCondition("Physical.Filter", "UVCut");
        conditions.SetMeasureCondition("Colorimetric.WhiteBase", "Paper");
        conditions.SetMeasureCondition("Colorimetric.Illumination", c.illumination);
        conditions.SetMeasureCondition("Colorimetric.Observer", "TenDegree");
        conditions.SetMeasureCondition("Colorimetric.DensityStandard", "ANSIT");
        OrbInterfaceString list;
        // An entry present beforehand shows that AppendConditions adds to the list and does not
        // clear it: 1 + 6 = 7.
        list.AddString("kept");
        AppendConditions(conditions, list);
        ASSERT_EQ(list.GetCount(), 7);
        EXPECT_STREQ(list[0], "kept");
        EXPECT_STREQ(list[1], "UVCut");
        EXPECT_STREQ(list[2], "Paper");
        EXPECT_STREQ(list[3], c.illuminant);
        EXPECT_STREQ(list[4], c.temperature);
        EXPECT_STREQ(list[5], "TenDegree");
        EXPECT_STREQ(list[6], "ANSIT");
    }
}

TEST(OrbConditions, WritingJoinsTheDaylightTemperatureAndKeepsAnEmptyFilter) {
    struct Case {
        const char* filter;
        const char* whiteBase;
        const char* illuminant;
        const char* temperature;
        const char* filterWritten;
        const char* illuminationWritten;
    };
    // The temperature is joined on for "Dxx" if it is not empty; for "D50" the 6500 is ignored. An
    // empty filter leaves the old one in place, but an empty white base is written as it is.
    const Case cases[] = {
        {"Polarizer", "Paper", "Dxx", "6500", "Polarizer", "Dxx, Temperature:6500"},
        {"", "", "Dxx", "", "No", "Dxx"},
        {"UVCut", "Absolute", "D50", "6500", "UVCut", "D50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.illuminant);
        kti::KTMeasureConditions conditions;
        // These starting values tell keeping from overwriting: in the second row "No" must
        // survive, while "Absolute" must give way to the empty text.
        conditions.SetMeasureCondition("Physical.Filter", "No");
        conditions.SetMeasureCondition("Colorimetric.WhiteBase", "Absolute");
        ApplyConditions(
            Slots({c.filter, c.whiteBase, c.illuminant, c.temperature, "TwoDegree", "DIN"}),
            conditions);
        EXPECT_EQ(conditions.GetMeasureCondition("Physical.Filter"), kti::String(c.filterWritten));
        EXPECT_EQ(conditions.GetMeasureCondition("Colorimetric.WhiteBase"),
                  kti::String(c.whiteBase));
        EXPECT_EQ(conditions.GetMeasureCondition("Colorimetric.Illumination"),
                  kti::String(c.illuminationWritten));
        EXPECT_EQ(conditions.GetMeasureCondition("Colorimetric.Observer"),
                  kti::String("TwoDegree"));
        EXPECT_EQ(conditions.GetMeasureCondition("Colorimetric.DensityStandard"),
                  kti::String("DIN"));
    }

    // A list short of six entries is refused before anything is written.
    kti::KTMeasureConditions conditions;
    EXPECT_THROW(ApplyConditions(Slots({"No", "Paper", "D65", "", "TwoDegree"}), conditions),
                 kti::OutOfBoundException);
    // The refused list did hold "Paper" in its second slot, so an empty white base shows that the
    // length is checked before the first write.
    EXPECT_TRUE(conditions.GetMeasureCondition("Colorimetric.WhiteBase").IsEmpty());
}

TEST(OrbConditions, ColourSystemCodes) {
    // The codes have gaps: 0 to 6, 11 to 13 and 99 name a colour system, and the others tried here
    // give an empty string.
    const std::pair<unsigned long, const char*> codes[] = {
        {0, "CIExyY"}, {1, "CIELab"},    {2, "CIELCh"}, {3, "CIELuv"}, {4, "CIEXYZ"},
        {5, "RxRyRz"}, {6, "HunterLab"}, {7, ""},       {10, ""},      {11, "LABmg"},
        {12, "LCHmg"}, {13, "CIELChuv"}, {14, ""},      {99, "RGB"},   {100, ""},
    };
    for (const auto& [code, space] : codes)
        EXPECT_EQ(ColorSpaceOfCode(code), kti::String(space)) << code;
}

TEST(OrbConditions, AutomaticFilterMatchesWithinTheTolerance) {
    // The densities stand in the order black, cyan, magenta, yellow. A reading of 1.20009 is
    // 0.00009 away from the cyan value and matches; 1.2002 is 0.0002 away, matches nothing and
    // gives "Auto".
    const float densities[4] = {0.50f, 1.20f, 0.45f, 0.30f};
    EXPECT_EQ(AutomaticFilter(densities, 1.20009f), kti::String("Cyan"));
    EXPECT_EQ(AutomaticFilter(densities, 0.50f), kti::String("Black"));
    EXPECT_EQ(AutomaticFilter(densities, 1.2002f), kti::String("Auto"));
    // The first match wins when two filters read the same.
    const float equal[4] = {0.8f, 0.8f, 0.1f, 0.1f};
    EXPECT_EQ(AutomaticFilter(equal, 0.8f), kti::String("Black"));

    // Unknown and empty names share code 0 with "Black", so the code alone does not tell them
    // apart. "Auto" has a code of its own.
    const std::pair<const char*, unsigned long> codes[] = {
        {"Black", 0}, {"Cyan", 1}, {"Magenta", 2},   {"Yellow", 3},
        {"Max", 4},   {"Auto", 5}, {"Undefined", 0}, {"", 0},
    };
    for (const auto& [filter, code] : codes)
        EXPECT_EQ(DensityFilterCode(filter), code) << filter;
}
