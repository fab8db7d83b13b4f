// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/FunctionOutput.h"
#include "tests/cycle/StepsText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Checks the text that measurement functions type, by turning their lists of steps into one string
// in which | stands for the item separator and # for the function separator. Values, densities,
// densitometer results, conditions and plain texts each have a builder, and the tests compare its
// whole output, so separators count as much as numbers. A finished function ends in #, a label
// ends in | because values follow it, and a code that yields nothing gives an empty string without
// any separator.
TEST(ValueStepsTest, ItemSeparatorBetweenValuesFunctionSeparatorAfterTheLast) {
    const float lab[3] = {52.314f, -1.2f, 3.45f};
    EXPECT_EQ(StepsText(ValueSteps(lab, 3, 2, '.')), "52.31|-1.20|3.45#");
    EXPECT_EQ(StepsText(ValueSteps(lab, 3, 2, ',')), "52,31|-1,20|3,45#");
    EXPECT_EQ(StepsText(ValueSteps(lab, 1, 0, '.')), "52#");
    // Even without values the function separator is typed, so the receiver still sees one finished
    // function.
    EXPECT_EQ(StepsText(ValueSteps(lab, 0, 2, '.')), "#");
}

// The separators of the empty values stay, so 1.50 is still the third item and no value slides
// into the place of another.
TEST(ValueStepsTest, AValueThatIsNotFiniteTypesAnEmptyValue) {
    const float values[3] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), 1.5f};
    EXPECT_EQ(StepsText(ValueSteps(values, 3, 2, '.')), "||1.50#");
}

TEST(DifferenceValueCountTest, ThreeComponentsWithTheTotalForSomeFormulas) {
    for (int formula : {0, 4, 5, 7})
        EXPECT_EQ(DifferenceValueCount(formula), 3) << formula;
    for (int formula : {1, 2, 3, 6, 11, 12, 13})
        EXPECT_EQ(DifferenceValueCount(formula), 4) << formula;
    // A count of 0 marks a formula number that has no values to type, including those out of
    // range.
    for (int formula : {8, 9, 10, 14, 99, -1})
        EXPECT_EQ(DifferenceValueCount(formula), 0) << formula;
}

// The channels are B, C, M and Y in this order. All four values differ, so a typed number shows
// which channel it came from.
const float densities[4] = {1.11f, 0.22f, 1.33f, 0.44f};

struct DensityCase {
    int code;
    int filterIndex;
    std::string typed;
};

class DensityStepsTest : public testing::TestWithParam<DensityCase> {};

// Code 0 types the chosen channel, 3 puts its letter in front, 1 types all four, and 4 to 7 type
// channels 0 to 3 whatever is chosen. That is why a channel index out of range silences only codes
// 0 and 3.
TEST_P(DensityStepsTest, TypesTheChannelsOfTheCode) {
    const DensityCase& c = GetParam();
    EXPECT_EQ(StepsText(DensitySteps(c.code, densities, c.filterIndex, 2, '.')), c.typed);
}

INSTANTIATE_TEST_SUITE_P(Codes, DensityStepsTest,
                         testing::Values(DensityCase{0, 2, "1.33#"},
                                         DensityCase{1, 2, "1.11|0.22|1.33|0.44#"},
                                         DensityCase{3, 2, "M|1.33#"}, DensityCase{3, 0, "B|1.11#"},
                                         DensityCase{4, 2, "1.11#"}, DensityCase{5, 2, "0.22#"},
                                         DensityCase{6, 2, "1.33#"}, DensityCase{7, 2, "0.44#"},
                                         DensityCase{8, 2, ""}, DensityCase{2, 2, ""},
                                         // A channel index from the instrument that names none.
                                         DensityCase{0, 4, ""}, DensityCase{3, 255, ""},
                                         DensityCase{1, 9, "1.11|0.22|1.33|0.44#"},
                                         DensityCase{7, 9, "0.44#"}));

// The names are assigned by position, so their order must match the fields of the struct.
const DensitometerNames names = {"Dens", "Dot", "Grey", "Slur", "Trap", "Cont", "Hue", "Print"};

// The count is typed for code 234 alone, and as a signed number: 0xFFFF is 65535 - 65536 = -1.
struct DensitometerCase {
    int resultCode;
    std::uint16_t count;
    float value;
    int filterIndex;
    std::string typed;
};

class DensitometerStepsTest : public testing::TestWithParam<DensitometerCase> {};

TEST_P(DensitometerStepsTest, TypesTheResultByItsCode) {
    const DensitometerCase& c = GetParam();
    EXPECT_EQ(StepsText(DensitometerSteps({c.resultCode, c.count, c.value}, densities,
                                          c.filterIndex, 3, '.', names)),
              c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    ResultCodes, DensitometerStepsTest,
    testing::Values(DensitometerCase{232, 0, 0, 2, "Dens M|1.330#"},
                    DensitometerCase{233, 0, 0, 1, "Dens|1.110|0.220|1.330|0.440#"},
                    DensitometerCase{234, 3, 41.6f, 0, "Dot B 3|42#"},
                    DensitometerCase{234, 0xFFFF, 7.4f, 3, "Dot Y -1|7#"},
                    DensitometerCase{235, 0, 12.5f, 1, "Grey C|13#"},
                    DensitometerCase{236, 0, 1, 1, "Slur C|1#"},
                    DensitometerCase{237, 0, 2, 1, "Trap C|2#"},
                    DensitometerCase{238, 0, 3, 1, "Cont C|3#"},
                    DensitometerCase{239, 0, 4, 1, "Hue C|4#"},
                    DensitometerCase{252, 0, 1.234f, 2, "Print M|1.23#"},
                    // Without a chosen channel the letter is left out.
                    DensitometerCase{235, 0, 9, 7, "Grey|9#"}, DensitometerCase{232, 0, 0, 7, ""},
                    DensitometerCase{240, 0, 1, 0, ""}, DensitometerCase{251, 0, 1, 0, ""},
                    DensitometerCase{0, 0, 1, 0, ""}));

// The flag says that the instrument is a densitometer; the remaining texts keep their order and
// close up without empty items.
TEST(ConditionStepsTest, IlluminantAndObserverOnlyForInstrumentsThatAreNoDensitometers) {
    const ConditionOutputTexts texts{"PAP", "D65", "10", "DIN", "POL"};
    EXPECT_EQ(StepsText(ConditionSteps(texts, false)), "PAP|D65|10|DIN|POL#");
    EXPECT_EQ(StepsText(ConditionSteps(texts, true)), "PAP|DIN|POL#");
}

TEST(TextStepsTest, LabelsColourNameDateAndTime) {
    EXPECT_EQ(StepsText(LabelSteps("CIE Lab")), "CIE Lab|");
    EXPECT_EQ(StepsText(TextFunctionSteps("Light grey")), "Light grey#");
    EXPECT_EQ(StepsText(DateTimeSteps("05.03.2026", "09:04:07")), "05.03.2026|09:04:07#");
}

} // namespace
