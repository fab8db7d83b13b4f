// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a value: the digits, the rounding, the separator and the padding.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "color/ValueText.h"
#include "platform/Application.h"
#include "platform/International.h"

namespace {

struct Case {
    double value;
    int decimals;
    const char* text;
};

// Halves round away from zero: 0.125 is exact in binary and gives 0.13, -0.125 gives -0.13, and
// 0.5 without decimals gives 1. A negative value that rounds to zero keeps its sign, as in -0.00,
// but negative zero itself has none.
TEST(ValueText, DigitsAndRounding) {
    const Case cases[] = {
        {12.345, 2, "12.35"},
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {0.004, 2, "0.00"},
        {-0.004, 2, "-0.00"},
        {9.96, 1, "10.0"},
        {7, 0, "7"},
        {static_cast<double>(2.675f), 2, "2.67"}, // the float lies just below 2.675
        {1e-7, 3, "0.000"},
        {100, 1, "100.0"},
        {0.5, 0, "1"},
        {-0.0, 2, "0.00"},
        {0, 0, "0"},
        {1234567.0, 0, "1234567"},
        {static_cast<double>(0.3127f), 4, "0.3127"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.decimals, '.'), c.text) << c.value << " " << c.decimals;
    EXPECT_EQ(FormatNumber(-52.31, 2, ','), "-52,31");
}

// A text may have at most 39 characters, sign and separator included. 1e35 with two decimals takes
// 36 digits, the point and 2 more, which is 39; the minus sign makes it too long and the result is
// empty.
TEST(ValueText, ValuesWithoutDigitsGiveNoText) {
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 2, '.'), "");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), 2, '.'), "");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), 0, '.'), "");
    EXPECT_EQ(FormatNumber(1.0, 400, '.'), "") << "the scaling overflows";
    EXPECT_EQ(FormatNumber(1.0, 300, '.'), "") << "302 characters";
    EXPECT_EQ(FormatNumber(std::numeric_limits<float>::max(), 2, '.'), "") << "42 characters";
    EXPECT_EQ(FormatNumber(1e35, 2, '.').size(), 39u) << "the longest text that is written";
    EXPECT_EQ(FormatNumber(-1e35, 2, '.'), "") << "the sign makes it 40";
    EXPECT_EQ(FormatNumber(1.0, 37, '.').size(), 39u);
    EXPECT_EQ(FormatNumber(3.0, -2, '.'), "3") << "no decimals below none";
}

TEST(ValueText, PaddedToTheWidthInTheApplicationsSeparator) {
    // "2.50" has four characters, so three spaces fill the width of 7.
    EXPECT_EQ(NumberToText(2.5, 7, 2), "   2.50") << "the point without an application";
    EXPECT_EQ(NumberToText(-1234.5, 4, 1), "-1234.5") << "a longer text stays whole";
    EXPECT_EQ(NumberToText(3, 0, 0), "3");

    // The separator is taken from the application while one exists, so app must live until the
    // last check.
    Application app;
    International german;
    german.SetNumDecimalSep(',');
    app.ChangeAppInternational(german);
    EXPECT_EQ(NumberToText(2.5, 7, 2), "   2,50");
}

} // namespace
