// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyOutput.h"
#include "tests/keyboard/ActivateWindow.h"
#include "tests/keyboard/RecordingFixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <chrono>
#include <memory>

namespace {

using KeyOutput = RecordingFixture;

// The letter's code is 0x4B, the low byte of the key codes below.
constexpr unsigned char K = 'K';

struct ShiftCase {
    // The low byte is the virtual key, the high byte the shift state: 1 is Shift, 2 Control and 6
    // Control with Menu, so 0x064B is Control+Menu+K.
    unsigned short keyCode;
    Events expected;
};

// Modifiers go down in the order Shift, Control, Menu and come up in reverse. States 3, 4 and 5
// press the key bare, and 0xFFFF taps NoKey with no modifiers although all its high bits are set.
TEST_F(KeyOutput, TypeKeyPressesTheModifiersOfEachShiftState) {
    const Events bare = Taps({K});
    const ShiftCase cases[] = {
        {0x004B, bare},
        {0x014B, {{VK::Shift, false}, {K, false}, {K, true}, {VK::Shift, true}}},
        {0x024B, {{VK::Control, false}, {K, false}, {K, true}, {VK::Control, true}}},
        {0x034B, bare},
        {0x044B, bare},
        {0x054B, bare},
        {0x064B,
         {{VK::Control, false},
          {VK::Menu, false},
          {K, false},
          {K, true},
          {VK::Menu, true},
          {VK::Control, true}}},
        {0x074B,
         {{VK::Shift, false},
          {VK::Control, false},
          {VK::Menu, false},
          {K, false},
          {K, true},
          {VK::Menu, true},
          {VK::Control, true},
          {VK::Shift, true}}},
        {0xFFFF, Taps({VK::NoKey})},
    };
    for (const ShiftCase& c : cases) {
        // The recording adds up, so it is emptied before each case.
        keyboard.Clear();
        TypeKey(c.keyCode);
        EXPECT_EQ(keyboard.Events(), c.expected) << "key code " << std::hex << c.keyCode;
    }
}

TEST_F(KeyOutput, TypeTextScansEveryCharacterInOrder) {
    keyboard.SetScan('@', 0x0651); // AltGr+Q, as on a German layout
    TypeText("aB;@\xE4");
    // Letters are sent as the virtual key of the capital: a small a is a bare tap of 'A', while B
    // needs Shift around it.
    Events expected = Taps({'A'});
    expected = Concat(expected, {{VK::Shift, false}, {'B', false}, {'B', true}, {VK::Shift, true}});
    expected = Concat(expected, Taps({0xBA}));
    expected = Concat(expected, {{VK::Control, false},
                                 {VK::Menu, false},
                                 {'Q', false},
                                 {'Q', true},
                                 {VK::Menu, true},
                                 {VK::Control, true}});
    // The US layout has no a-umlaut: the key code 0xFFFF.
    expected = Concat(expected, Taps({VK::NoKey}));
    EXPECT_EQ(keyboard.Events(), expected);

    keyboard.Clear();
    // Empty text must not send even a stray modifier.
    TypeText("");
    EXPECT_TRUE(keyboard.Events().empty());
}

// Caps Lock would turn Shift+A into a small a, so it is tapped off before the first letter. The
// second letter finds it off and adds only its own four events, ten in all.
TEST_F(KeyOutput, CapsLockIsSwitchedOffOnceAndStaysOff) {
    keyboard.SetCapsLock(true);
    TypeChar('A');
    TypeChar('A');
    const Events shiftA = {{VK::Shift, false}, {'A', false}, {'A', true}, {VK::Shift, true}};
    EXPECT_EQ(keyboard.Events(), Concat(Concat(Taps({VK::Capital}), shiftA), shiftA));
    EXPECT_FALSE(keyboard.IsCapsLockOn());
}

// Counts how many of its posted events the loop has delivered.
class DeliveryCounter : public QObject {
public:
    // Only the posted User events are counted; other types keep the toolkit's handling.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++delivered;
        return true;
    }
    int delivered = 0;
};

// Posts one event per key event and notes how many earlier ones had been delivered by then.
class PostingKeyboard : public RecordingKeyboard {
public:
    // The count is noted before this call posts its own event. If the loop runs after every key
    // event, the third one notes 2; if it did not run in between, the numbers would lag behind.
    void KeyEvent(unsigned char virtualKey, bool keyUp) override {
        RecordingKeyboard::KeyEvent(virtualKey, keyUp);
        deliveredAtEvent.push_back(counter.delivered);
        times.push_back(std::chrono::steady_clock::now());
        QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    }
    DeliveryCounter counter;
    std::vector<int> deliveredAtEvent;
    std::vector<std::chrono::steady_clock::time_point> times;
};

TEST_F(KeyOutput, PendingEventsAreProcessedAfterEveryKeyEvent) {
    PostingKeyboard posting;
    posting.SetCapsLock(true);
    SetKeyboardBackend(&posting);
    TypeText("Ab");
    // Caps Lock down and up, Shift, A, A, Shift, B, B.
    ASSERT_EQ(posting.deliveredAtEvent.size(), 8u);
    // Key event i must find exactly the i earlier events delivered.
    for (std::size_t i = 0; i < posting.deliveredAtEvent.size(); ++i)
        EXPECT_EQ(posting.deliveredAtEvent[i], static_cast<int>(i)) << "key event " << i;
    // The eighth event has no key event after it, so this shows that the loop also ran after the
    // last one, before TypeText returned.
    EXPECT_EQ(posting.counter.delivered, 8);
}

TEST_F(KeyOutput, KeyDelayPausesBetweenKeyEvents) {
    // Set before typing starts, so that the delay already holds for this text.
    WriteProgramSetting("Settings", "KeyDelay", "25");
    PostingKeyboard posting;
    SetKeyboardBackend(&posting);
    TypeText("ab");
    // Two taps make four events, with three gaps between them. Only a lower bound is checked, so a
    // slow machine cannot fail the test.
    ASSERT_EQ(posting.times.size(), 4u);
    // The wait counts whole milliseconds of the tick.
    for (std::size_t i = 1; i < posting.times.size(); ++i)
        EXPECT_GE(posting.times[i] - posting.times[i - 1], std::chrono::milliseconds(24));
    EXPECT_EQ(posting.Events(), Taps({'A', 'B'}));
}

// A plain window, a dialog and a message box are made active in turn, each above those before it,
// and all three must hold the keys back.
TEST_F(KeyOutput, NothingIsTypedWhileAWindowOfOursIsActive) {
    QWidget main;
    main.resize(200, 100);
    ASSERT_TRUE(ActivateWindow(main));
    TypeText("ab");
    // The check covers single key codes as well as text.
    TypeKey(VK::Home);
    EXPECT_TRUE(keyboard.Events().empty());

    QDialog dialog(&main);
    ASSERT_TRUE(ActivateWindow(dialog));
    TypeText("ab");
    EXPECT_TRUE(keyboard.Events().empty());

    QMessageBox box(QMessageBox::Information, "Box", "Text", QMessageBox::Ok, &main);
    ASSERT_TRUE(ActivateWindow(box));
    TypeChar('a');
    EXPECT_TRUE(keyboard.Events().empty());

    box.hide();
    dialog.hide();
    main.hide();
    TypeChar('a');
    // Just one tap: the text typed while our windows were active is dropped, not kept and sent
    // later.
    EXPECT_EQ(keyboard.Events(), Taps({'A'}));
}

} // namespace
