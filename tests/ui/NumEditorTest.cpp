// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/International.h"
#include "ui/NumEditor.h"

#include <cmath>
#include <vector>

namespace {

// Drives the number field in each way its value can change: steps of the spin buttons, typed text,
// calls from the program and real key presses. Steps follow a ladder of rungs, or whole numbers in
// integer mode, and stay inside the range. Typed text changes the value at once only if it is a
// number inside the range; leaving the field then clamps or restores it and rewrites the text. The
// value is kept more exactly than the text, which shows at most three decimals.
class NumEditorTest : public testing::Test {
protected:
    // Declared before the editor, which takes its address when it is built and is destroyed before
    // it.
    ModalDialog dialog{nullptr};
    NumEditor editor{&dialog, 20, 30, 3};
};

struct SpinCase {
    float start;
    bool up;
    float expected;
};

TEST_F(NumEditorTest, SpinStepsThroughTheLadder) {
    // A value between two rungs moves to the next one in the chosen direction: 2.2 goes up to 2.5
    // and down to 2. The rungs repeat in each power of ten, so 1000 goes to 1250 just as 0.0001
    // goes to 0.000125. Negative values mirror this, and up from -2 gives -1.75. Zero goes
    // straight to the smallest rung on either side.
    const std::vector<SpinCase> cases = {
        {2, true, 2.5f},      {2, false, 1.75f},          {9, true, 10},
        {10, false, 9},       {2.2f, true, 2.5f},         {2.2f, false, 2},
        {0.9f, true, 1},      {1, false, 0.9f},           {0.1f, false, 0.09f},
        {95, true, 100},      {1000, true, 1250},         {-2, true, -1.75f},
        {-2, false, -2.5f},   {-0.9f, true, -0.8f},       {0, true, 0.0001f},
        {0, false, -0.0001f}, {0.0001f, true, 0.000125f}, {0.00005f, true, 0.0001f},
    };
    for (const SpinCase& c : cases) {
        editor.SetValue(c.start);
        if (c.up)
            editor.Spin().Up();
        else
            editor.Spin().Down();
        EXPECT_FLOAT_EQ(editor.GetValue(), c.expected)
            << "from " << c.start << (c.up ? " up" : " down");
    }
}

TEST_F(NumEditorTest, SpinFromZeroTakesTheSmallestRungThenItsSuccessor) {
    editor.SetValue(1);
    editor.SetValue(0);
    editor.Spin().Up();
    EXPECT_EQ(editor.GetValue(), 0.0001f);
    editor.Spin().Up();
    EXPECT_EQ(editor.GetValue(), 0.000125f);
    // The value is 0.000125 but three decimals show it as 0. The second step worked only because
    // stepping uses the value, not the text.
    EXPECT_EQ(editor.GetText(), "0");
}

TEST_F(NumEditorTest, SpinClampsToTheRangeAndCallsTheChangeHandler) {
    int changes = 0;
    editor.SetChangeHdl([&] { ++changes; });
    editor.SetRange(1, 10);
    editor.SetValue(9);
    editor.Spin().Up();
    // The value is already at the upper limit, where the next rung would lie outside the range, so
    // it stays at 10.
    editor.Spin().Up();
    EXPECT_EQ(editor.GetValue(), 10);
    EXPECT_EQ(editor.GetText(), "10");
    EXPECT_EQ(changes, 2);
    editor.SetValue(1.25f);
    editor.Spin().Down();
    EXPECT_EQ(editor.GetValue(), 1);
}

TEST_F(NumEditorTest, IntegerModeStepsByOneInsideTheRange) {
    editor.SetIntegerMode(true);
    editor.SetRange(1, 10);
    editor.SetValue(10);
    editor.Spin().Up();
    EXPECT_EQ(editor.GetValue(), 10);
    editor.Spin().Down();
    EXPECT_EQ(editor.GetValue(), 9);
    // A fraction goes to the next whole number, 3, and not to 3.6.
    editor.SetValue(2.6f);
    editor.Spin().Up();
    EXPECT_EQ(editor.GetValue(), 3);
    editor.SetValue(1);
    editor.Spin().Down();
    EXPECT_EQ(editor.GetValue(), 1);
}

TEST_F(NumEditorTest, DisabledSpinDoesNothing) {
    editor.SetValue(2);
    editor.EnableSpin(false);
    editor.Spin().Up();
    EXPECT_EQ(editor.GetValue(), 2);
    editor.EnableSpin(true);
    // Enabling again is enough: the next step goes from 2 to 2.5, and the press made while
    // disabled is not caught up.
    editor.Spin().Up();
    EXPECT_EQ(editor.GetValue(), 2.5f);
}

// One entry for a text typed over the value 5, with what must hold before and after the field is
// left.
struct TypingCase {
    const char* typed;
    float whileTyping; // the value before the field is left
    float afterLeaving;
    const char* shown;
};

TEST_F(NumEditorTest, TypingChangesTheValueOnlyInsideTheRangeAndLeavingClampsOrRestores) {
    editor.SetIntegerMode(true);
    editor.SetRange(1, 10);
    // Numbers outside the range wait until the field is left: 12 keeps 5 and then becomes 10. Text
    // that is not wholly a number, such as 3x, brings 5 back, and so do nan and inf, which are not
    // clamped. 1e1 counts as 10. Integer mode governs the steps only, so a typed 2.5 stands.
    const std::vector<TypingCase> cases = {
        {"7", 7, 7, "7"},   {"12", 5, 10, "10"},   {"0", 5, 1, "1"},   {"-3", 5, 1, "1"},
        {"abc", 5, 5, "5"}, {"", 5, 5, "5"},       {"3x", 5, 5, "5"},  {"2.5", 2.5f, 2.5f, "2.5"},
        {"nan", 5, 5, "5"}, {"1e1", 10, 10, "10"}, {"inf", 5, 5, "5"},
    };
    for (const TypingCase& c : cases) {
        editor.SetValue(0);
        // Every case starts from 5, whatever the one before it left behind.
        editor.SetValue(5);
        int changes = 0;
        editor.SetChangeHdl([&] { ++changes; });
        editor.UserType(c.typed);
        EXPECT_EQ(editor.GetValue(), c.whileTyping) << c.typed;
        EXPECT_EQ(editor.GetText(), c.typed) << "the typed text stands until the field is left";
        editor.UserLeave();
        EXPECT_EQ(editor.GetValue(), c.afterLeaving) << c.typed;
        EXPECT_EQ(editor.GetText(), c.shown) << c.typed;
        // The handler is expected even where the value ends as it began, as with abc.
        EXPECT_GE(changes, 1) << c.typed;
    }
}

TEST_F(NumEditorTest, LeavingWithoutTypingChangesNothing) {
    editor.SetValue(4);
    int changes = 0;
    editor.SetChangeHdl([&] { ++changes; });
    // Text set by the program does not count as typing, so leaving neither reads it nor replaces
    // it.
    editor.SetText("junk");
    editor.UserLeave();
    EXPECT_EQ(editor.GetValue(), 4);
    EXPECT_EQ(editor.GetText(), "junk");
    EXPECT_EQ(changes, 0);
}

TEST_F(NumEditorTest, ShowsUpToThreeDecimalsWithoutTrailingZeros) {
    // Zeros are dropped only after the decimal separator, so 100 and 1000000 keep theirs. 1.2345
    // is rounded to 1.235, and 0.0001 disappears altogether.
    const std::vector<std::pair<float, const char*>> cases = {
        {2.5f, "2.5"},  {3, "3"},           {10, "10"},
        {100, "100"},   {0.125f, "0.125"},  {-1.75f, "-1.75"},
        {0.0001f, "0"}, {1.2345f, "1.235"}, {1000000, "1000000"},
    };
    for (const auto& [value, text] : cases) {
        editor.SetValue(value);
        EXPECT_EQ(editor.GetText(), text) << value;
    }
}

TEST_F(NumEditorTest, UsesTheDecimalSeparatorOfTheLocaleBothWays) {
    Application app;
    International german;
    german.SetNumDecimalSep(',');
    // Set before the first value is shown, since the text is formed with the separator in force at
    // that moment.
    app.ChangeAppInternational(german);
    editor.SetValue(2.5f);
    EXPECT_EQ(editor.GetText(), "2,5");
    editor.UserType("1,75");
    EXPECT_EQ(editor.GetValue(), 1.75f);
    editor.UserLeave();
    EXPECT_EQ(editor.GetText(), "1,75");
    editor.UserType("1,2,3");
    editor.UserLeave();
    // A second comma makes the text no number. What comes back is 2.5, the value last set by the
    // program, not the 1.75 typed and left in between.
    EXPECT_EQ(editor.GetValue(), 2.5f);
    EXPECT_EQ(editor.GetText(), "2,5");
}

TEST_F(NumEditorTest, KeyboardTypesStepsAndCompletesInTheRealField) {
    editor.SetIntegerMode(true);
    editor.SetRange(1, 10);
    editor.SetValue(3);
    QWidget* field = editor.Widget();
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(editor.GetValue(), 4);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(editor.GetText(), "2");

    // Selects the old text, so the digits replace it instead of being added to the 2.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // The keys arrive one by one: after the first the text is 1 and is taken, after the second it
    // is 12 and is not.
    QTest::keyClicks(field, "12");
    EXPECT_EQ(editor.GetValue(), 1) << "the 1 typed first is in the range, 12 is not";
    // Return completes the entry just as leaving the field does, so 12 is clamped to 10.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(editor.GetValue(), 10);
    EXPECT_EQ(editor.GetText(), "10");
}

TEST_F(NumEditorTest, LaysOutFieldSpinAndLabelInARowAndHidesThemTogether) {
    EXPECT_EQ(editor.GetX(), 20);
    EXPECT_EQ(editor.GetY(), 30);
    // The field is as wide as three digits in the current font plus 10 pixels, so these checks
    // hold for any font.
    EXPECT_EQ(editor.GetWidth(), editor.GetTextWidth("000") + 10);
    EXPECT_EQ(editor.GetHeight(), editor.GetTextHeight() + 10);
    EXPECT_EQ(editor.Spin().GetX(), 20 + editor.GetWidth());
    EXPECT_EQ(editor.Spin().GetWidth(), 15);
    EXPECT_EQ(editor.Spin().GetHeight(), editor.GetHeight());
    // The label follows the 15 pixels of the spin buttons and a gap of 3.
    EXPECT_EQ(editor.Label().GetX(), editor.Spin().GetX() + 15 + 3);
    EXPECT_EQ(editor.Label().GetText(), "");

    // A control inside a hidden window does not count as visible, so the dialog has to be shown
    // first.
    dialog.Show();
    editor.Show();
    EXPECT_TRUE(editor.Spin().IsVisible());
    // One call on the field has to take the spin buttons and the label with it, or they would be
    // left standing alone.
    editor.Hide();
    EXPECT_FALSE(editor.IsVisible());
    EXPECT_FALSE(editor.Spin().IsVisible());
    EXPECT_FALSE(editor.Label().IsVisible());
}

} // namespace
