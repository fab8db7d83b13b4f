// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TypeSteps.h"
#include "app/OutputSeparator.h"
#include "color/FunctionOutput.h"
#include "tests/cycle/RecordedText.h"
#include "tests/keyboard/RecordingFixture.h"

namespace {

// Types a label and three values with separators chosen by settings codes, then compares the
// recorded keys as text: 5 comes out as Tab, 3 as ";" and 15 as repeated presses of key 37.
class TypeStepsTest : public RecordingFixture {
protected:
    TypeStepsTest() {
        settingsContent =
            "[Settings]\r\nItemSeparator=5\r\nFunctionSeparator=3\r\nBlockSeparator=15\r\n";
    }
};

TEST_F(TypeStepsTest, TextsAsKeysSeparatorsThroughTheirCodes) {
    OutputSeparator item("ItemSeparator", true), function("FunctionSeparator", true),
        block("BlockSeparator", true);
    const float lab[3] = {52.314f, -1.2f, 3.45f};
    OutputSteps steps = LabelSteps("Lab");
    const OutputSteps values = ValueSteps(lab, 3, 2, '.');
    steps.insert(steps.end(), values.begin(), values.end());
    steps.push_back(BlockStep());
    TypeSteps(steps, {item, function, block});
    // The block separator goes back over the four separator keys typed before it.
    EXPECT_EQ(RecordedText(keyboard.Events()), "Lab\t52.31\t-1.20\t3.45;<37><37><37><37>");
    // The count starts afresh after a block: the three Tabs and the ";" that set the four steps
    // back are no longer counted.
    EXPECT_EQ(GetSeparatorKeyCount(), 0);
}

} // namespace
