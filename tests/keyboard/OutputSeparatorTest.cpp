// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyOutput.h"
#include "tests/keyboard/RecordingFixture.h"
#include "text/Text.h"

namespace {

using Separators = RecordingFixture;

// Sends every tested separator code to the recording keyboard and compares both the recorded keys
// and the shared separator key count. The move-back codes work out their keys from that count, so
// a test has to know it before Emit; the fixture starts it at zero and the table sets it anew for
// each row. Later tests let three separators add to and use up the same count, then cover codes
// loaded from and saved to the settings file and the texts shown for codes.
struct EmitCase {
    int code;
    int countBefore;
    Events keys;
    int countAfter;
};

TEST_F(Separators, EveryCodeTypesItsKeysAndKeepsTheCount) {
    // Codes 0 to 11 tap fixed keys and raise the count by one, even 7, which taps two keys (4
    // becomes 5). Codes 12, 17 and -1 type nothing and leave it alone. Codes 13 to 16 spend it and
    // reset it to 0: 14 with a count of 2 gives Up, Up, Right, while 16 with -2 gives no key at
    // all.
    const std::vector<EmitCase> cases = {
        {0, 0, Taps({VK::Return}), 1},
        {1, 2, Taps({VK::Space}), 3},
        {2, 0, Taps({0xBE}), 1},
        {3, 0, Taps({0xBA}), 1},
        {4, 0, Taps({0xBC}), 1},
        {5, 0, Taps({VK::Tab}), 1},
        {6, 0, Taps({VK::Home}), 1},
        {7, 4, Taps({VK::Home, VK::Down}), 5},
        {8, 0, Taps({VK::Left}), 1},
        {9, 0, Taps({VK::Right}), 1},
        {10, 0, Taps({VK::Up}), 1},
        {11, 0, Taps({VK::Down}), 1},
        {12, 3, {}, 3},
        {13, 6, Taps({VK::Left, VK::Left, VK::Left, VK::Left, VK::Left, VK::Left, VK::Down}), 0},
        {13, 0, Taps({VK::Down}), 0},
        {14, 2, Taps({VK::Up, VK::Up, VK::Right}), 0},
        {14, 0, Taps({VK::Right}), 0},
        {15, 3, Taps({VK::Left, VK::Left, VK::Left}), 0},
        {15, 0, {}, 0},
        {16, 1, Taps({VK::Up}), 0},
        {16, -2, {}, 0},
        {17, 5, {}, 5},
        {-1, 5, {}, 5},
    };
    OutputSeparator separator("Probe", false);
    for (const EmitCase& c : cases) {
        keyboard.Clear();
        SetSeparatorKeyCount(c.countBefore);
        separator.SetCode(c.code);
        separator.Emit();
        EXPECT_EQ(keyboard.Events(), c.keys) << "code " << c.code << ", count " << c.countBefore;
        EXPECT_EQ(GetSeparatorKeyCount(), c.countAfter) << "code " << c.code;
    }
}

// Right arrow between values and after each function, back over all of them after the block.
TEST_F(Separators, MoveBackReturnsOverAWholeMeasurement) {
    OutputSeparator item("ItemSeparator", false), function("FunctionSeparator", false),
        block("BlockSeparator", false);
    item.SetCode(OutputSeparator::Right);
    function.SetCode(OutputSeparator::Right);
    block.SetCode(OutputSeparator::BackLeftThenDown);
    for (int f = 0; f < 2; ++f) {
        for (int v = 0; v < 3; ++v) {
            TypeText("1");
            if (v < 2)
                item.Emit();
        }
        function.Emit();
    }
    // Two item separators and one function separator per round make 3, and two rounds make 6; the
    // typed digits add nothing.
    EXPECT_EQ(GetSeparatorKeyCount(), 6);
    keyboard.Clear();
    block.Emit();
    EXPECT_EQ(keyboard.Events(),
              Taps({VK::Left, VK::Left, VK::Left, VK::Left, VK::Left, VK::Left, VK::Down}));
    EXPECT_EQ(GetSeparatorKeyCount(), 0);
}

class StoredSeparators : public Separators {
protected:
    StoredSeparators() {
        // SetUp writes this text to the file before the test body runs, so it must be in place by
        // then. ItemSeparator has no entry here.
        settingsContent = "[Settings]\r\nBlockSeparator=17\r\nFunctionSeparator=9\r\n";
    }
};

TEST_F(StoredSeparators, CodesComeFromTheSettingsAndPersistentChangesAreSavedAtOnce) {
    OutputSeparator block("BlockSeparator", true), function("FunctionSeparator", true),
        item("ItemSeparator", true);
    EXPECT_EQ(block.GetCode(), 17);
    EXPECT_EQ(function.GetCode(), 9);
    EXPECT_EQ(item.GetCode(), 0); // a missing key gives Enter
    // Code 17 types nothing, so the Return expected below comes from the item separator alone.
    block.Emit();
    EXPECT_TRUE(keyboard.Events().empty());
    item.Emit();
    EXPECT_EQ(keyboard.Events(), Taps({VK::Return}));

    item.SetCode(13);
    // The file is read while the settings are still open, so SetCode itself must have written it.
    EXPECT_NE(ReadFile(settingsPath).find("ItemSeparator=13"), std::string::npos);
    OutputSeparator list("Tab", false);
    list.SetCode(5);
    EXPECT_EQ(ReadFile(settingsPath).find("Tab="), std::string::npos);
    EXPECT_EQ(OutputSeparator("ItemSeparator", true).GetCode(), 13);
}

TEST_F(Separators, CodeTextIsTheEntryOfTheSeparatorGroup) {
    WriteFile(dir.File("S1.lng"), "{Separator}\r\n[Enter]\r\n[Blank]\r\n[Full stop]\r\n");
    Text::LoadText(dir.File("S1.lng"));
    OutputSeparator separator("Probe", false);
    // The code is a zero-based index into the group: 0 is Enter, 1 Blank, 2 Full stop.
    separator.SetCode(1);
    EXPECT_EQ(separator.GetCodeText(), "Blank");
    separator.SetCode(2);
    EXPECT_EQ(separator.GetCodeText(), "Full stop");
    Text::FreeResources();
}

} // namespace
