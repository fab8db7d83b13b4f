// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/PrintoutTokens.h"
#include "tests/cycle/StepsText.h"

#include <gtest/gtest.h>

namespace {

struct PrintoutCase {
    int code;
    std::string printout;
    char decimalSeparator;
    std::string typed;
    bool beep;
};

class PrintoutStepsTest : public testing::TestWithParam<PrintoutCase> {};

TEST_P(PrintoutStepsTest, TypesWhatTheCodeAsksFor) {
    const PrintoutCase& c = GetParam();
    bool beep = !c.beep;
    EXPECT_EQ(StepsText(PrintoutSteps(c.code, c.printout, c.decimalSeparator, beep)), c.typed);
    EXPECT_EQ(beep, c.beep);
}

INSTANTIATE_TEST_SUITE_P(
    Printouts, PrintoutStepsTest,
    testing::Values(
        PrintoutCase{1, "L* 52.31 a*-1.20;b* 3.4%", '.', "L*|52.31|a*|-1.20|b*|3.4|#", true},
        PrintoutCase{2, "L* 52.31 a*-1.20;b* 3.4%", '.', "52.31|-1.20|3.4|#", true},
        // The decimal separator between digits follows the settings; code 2 still sees a number.
        PrintoutCase{1, "L* 52.31 a*-1.20;b* 3.4%", ',', "L*|52,31|a*|-1,20|b*|3,4|#", true},
        PrintoutCase{2, "L* 52.31 a*-1.20;b* 3.4%", ',', "52,31|-1,20|3,4|#", true},
        PrintoutCase{2, "D 1,45 2.5.7", '.', "1.45|2.5.7|#", true},
        // The whole line: separators gone from both ends, control and high bytes inside blank.
        PrintoutCase{0, " \t:;L* 52.31\x01\xB0;\r\n", '.', "L* 52.31#", true},
        PrintoutCase{0, "Pr\xE9sent\x07ok", '.', "Pr sent ok#", true},
        // Nothing visible: nothing typed, no beep, whatever the code.
        PrintoutCase{0, "\x01\x02\r\n", '.', "", false},
        PrintoutCase{2, " ;: \xFF\r\n", '.', "", false}, PrintoutCase{2, "", '.', "", false},
        // Code 2 with no number still ends the function.
        PrintoutCase{2, "OK READY", '.', "#", true},
        // Another code only beeps.
        PrintoutCase{3, "L* 52.31", '.', "", true}));

struct TokenCase {
    std::string text;
    std::vector<std::string> tokens;
};

class PrintoutTokensTest : public testing::TestWithParam<TokenCase> {};

TEST_P(PrintoutTokensTest, SplitsAtSeparatorsAndBeforeNegativeNumbers) {
    EXPECT_EQ(PrintoutTokens(GetParam().text, '.'), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, PrintoutTokensTest,
    testing::Values(TokenCase{"10-5 x-y 7--8", {"10", "-5", "x-y", "7-", "-8"}},
                    TokenCase{"12ab +4.5kg -", {"12", "+4.5", "-"}},
                    // A token cut to its number characters loses the rest up to the separator.
                    TokenCase{"dE*=1.2 5E+3mm", {"dE*=1.2", "5E+3"}},
                    TokenCase{"::a;;b  c::", {"a", "b", "c"}}, TokenCase{" ; ", {}}));

TEST(BeginsWithNumberTest, SignThenDigitOrPointAndDigit) {
    for (const char* number : {"5", "+5", "-0.2", ".5", "-.5", "3x"})
        EXPECT_TRUE(BeginsWithNumber(number)) << number;
    for (const char* other : {"", "+", "-", ".", "-.", ",5", "E5", "+-5", "L*"})
        EXPECT_FALSE(BeginsWithNumber(other)) << other;
}

} // namespace
