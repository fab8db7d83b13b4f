// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyOutput.h"
#include "app/OutputSeparator.h"
#include "platform/CodePage.h"
#include "platform/Keyboard.h"
#include "tests/keyboard/ActivateWindow.h"
#include "tests/keyboard/EventLoop.h"
#include "tests/keyboard/KeyReceiverProcess.h"
#include "tests/keyboard/XTestEnvironment.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Types through the XTest keyboard into a separate receiver process on an Xvfb server and compares
// the receiver's log with what was sent. One keyboard serves the whole suite, while each test sets
// its layout, starts its own receiver and waits for the log to fill, since keys arrive
// asynchronously. Most expectations are UTF-8 although the text is typed as windows-1252 bytes, so
// waiting goes by the length of the converted text. External tools run through a helper with a
// bounded wait that returns their standard output. The last test leaves the fixture aside and
// starts a server without the XTEST extension.
std::string RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(EventBoundMs);
    return process.readAllStandardOutput().toStdString();
}

// The parameter is the keyboard layout name handed to setxkbmap.
class XKeyboard : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        if (TestServer() && TestServer()->Ok())
            keyboard = OpenXTestKeyboard(nullptr, nullptr);
        // The pointer is null when the server or the keyboard is missing; SetUp then fails each
        // test before its body runs.
        SetKeyboardBackend(keyboard.get());
    }
    static void TearDownTestSuite() {
        // The back-end is a raw pointer to this keyboard, so it is taken out before the keyboard
        // is destroyed.
        SetKeyboardBackend(nullptr);
        keyboard.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(TestServer() && TestServer()->Ok()) << "Xvfb did not start";
        ASSERT_TRUE(keyboard) << "no XTest keyboard on " << TestServer()->Display();
        display = QString::fromStdString(TestServer()->Display());
        // The layout is in place before the receiver starts, so the receiver begins with the
        // keymap under test.
        ASSERT_EQ(QProcess::execute("setxkbmap", {"-display", display, GetParam()}), 0);
        StartReceiver();
    }
    void TearDown() override {
        receiver.kill();
        // Waiting for the end keeps an old receiver from still running when the next test starts
        // its own.
        receiver.waitForFinished();
    }

    void StartReceiver() {
        receiverWindow = StartKeyReceiver(receiver, log);
        ASSERT_FALSE(receiverWindow.empty()) << "the receiver did not come up";
    }

    // What the receiver logged once it has at least the given bytes (or after the bound), with
    // a moment more so that surplus keys show too.
    std::string Received(std::size_t bytes) {
        return ReceivedWhileRunning([this] { return ReadFile(log); }, bytes, EventBoundMs, 100);
    }

    // The receiver keeps the lock state in a file beside its log, "1" for on and "0" for off. It
    // is written by another process, so a change may show late.
    std::string CapsLock() { return ReadFile(log + ".caps"); }

    static inline std::unique_ptr<KeyboardBackend> keyboard;
    TempDir dir;
    std::string log = dir.File("received");
    QProcess receiver;
    std::string receiverWindow;
    QString display;
};

// Printable ASCII and the windows-1252 characters that values and texts use.
std::string CharacterSet() {
    std::string text;
    // Stops before 0x7F, the delete control character, which gives 95 characters; the 15 bytes
    // below bring the text to 110.
    for (char c = 0x20; c < 0x7F; ++c)
        text += c;
    return text + "\xB0\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xE9\xE8\xE0\xB1\xB5\xA7\x80";
}

TEST_P(XKeyboard, EveryCharacterArrivesExactly) {
    const std::string text = CharacterSet();
    // The 95 ASCII characters take one byte each, 14 of the others two and the euro sign (0x80)
    // three, so this is 126 bytes and the log must reach 252 for both rounds.
    const std::string expected = CodePageToUtf8(text);
    TypeText(text);
    // Again at once: the spare keycodes of the first text are still bound.
    TypeText(text);
    EXPECT_EQ(Received(2 * expected.size()), expected + expected);
}

// Far more characters than spare keycodes: the spares are bound anew once the keys typed
// through them are read.
TEST_P(XKeyboard, TheWholeCodePageArrivesThroughRecycledSpares) {
    std::string text;
    // The counter is an int because a char could not pass 0xFF and end the loop. 128 bytes less
    // the five open ones leave 123 characters.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        if (byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D)
            text += static_cast<char>(byte); // all but the five bytes windows-1252 leaves open
    const std::string expected = CodePageToUtf8(text);
    TypeText(text);
    EXPECT_EQ(Received(expected.size()), expected);
}

TEST_P(XKeyboard, EnterTabAndCursorKeysArrive) {
    TypeText("a\tb\r");
    for (unsigned char key : {VK::Left, VK::Up, VK::Right, VK::Down, VK::Home})
        TypeKey(key);
    OutputSeparator separator("Probe", false);
    // This fixture does not reset the shared count, so it is set here; 2 makes the separator type
    // Left, Left, Down.
    SetSeparatorKeyCount(2);
    separator.SetCode(OutputSeparator::BackLeftThenDown);
    separator.Emit();
    // The receiver logs a carriage return as a newline and cursor keys as names in angle brackets.
    const std::string expected = "a\tb\n<Left><Up><Right><Down><Home><Left><Left><Down>";
    EXPECT_EQ(Received(expected.size()), expected);
}

// Some applications drop the second of two identical key presses that arrive within about a
// millisecond; the X server's time stamps show the gap the keyboard leaves before a repeat.
TEST_P(XKeyboard, ARepeatedKeyComesAtLeastAMillisecondAfterItsRelease) {
    const std::string text = "0055500011aaabbb   xx..zz";
    TypeText(text);
    ASSERT_EQ(Received(text.size()), text);
    std::istringstream times(ReadFile(log + ".events"));
    std::string kind;
    // X keycodes start at 8, so 0 cannot match the first key pressed.
    unsigned keycode = 0, lastPressed = 0;
    unsigned long time = 0;
    std::map<unsigned, unsigned long> released;
    int repeats = 0;
    while (times >> kind >> keycode >> time) {
        if (kind == "release") {
            released[keycode] = time;
            continue;
        }
        // A repeat is a press of the same key with no other press in between. Releases are handled
        // above and do not change lastPressed.
        if (keycode == lastPressed) {
            ++repeats;
            ASSERT_TRUE(released.count(keycode)) << "pressed again before its release";
            EXPECT_GE(time - released[keycode], 1u) << "repeat of keycode " << keycode;
        }
        lastPressed = keycode;
    }
    // The text holds 15 repeats, for example one in "00" and two in "555". The lower limit keeps
    // the test from passing on an empty or cut-off event log.
    EXPECT_GE(repeats, 12) << "the text has that many repeated keys";
}

TEST_P(XKeyboard, CapsLockIsSwitchedOffBeforeTyping) {
    RunTool("xdotool", {"key", "Caps_Lock"});
    QElapsedTimer timer;
    timer.start();
    // The receiver learns of the lock asynchronously; typing before it shows "1" would not prove
    // that the lock was on.
    while (CapsLock() != "1" && timer.elapsed() < EventBoundMs)
        QThread::msleep(5);
    ASSERT_EQ(CapsLock(), "1");
    TypeText("A");
    TypeText("a");
    // With the lock still on, the two letters would arrive with their cases swapped, as "aA".
    EXPECT_EQ(Received(2), "Aa");
    EXPECT_EQ(CapsLock(), "0");
}

TEST_P(XKeyboard, SpareKeycodesAreRestoredAfterTheText) {
    const QStringList dump = {"-xkb", display, "-"};
    // The dump is the server's whole keymap as text, so any keycode bound differently shows up as
    // a difference.
    const std::string before = RunTool("xkbcomp", dump);
    ASSERT_FALSE(before.empty());
    // Characters that neither layout has: they need spare keycodes.
    TypeText("\xE9\xB1");
    EXPECT_EQ(Received(4), "\xC3\xA9\xC2\xB1");
    // Right after typing the spare keycodes are still bound, so the keymap must differ; without
    // this check the test would also pass if no spare had been used.
    EXPECT_NE(RunTool("xkbcomp", dump), before);
    QElapsedTimer timer;
    timer.start();
    std::string after;
    // The keymap is restored some time after the text, so the loop handles events while it waits
    // instead of just sleeping.
    while ((after = RunTool("xkbcomp", dump)) != before && timer.elapsed() < EventBoundMs)
        RunEvents(100);
    EXPECT_EQ(after, before);
}

struct ScanCase {
    const char* layout;
    unsigned char character;
    // 1 is Shift, and 6 is Ctrl (2) plus Alt (4).
    int shiftState; // high byte of the key code
    int virtualKey; // 0: any
};

// The key and shift state come from the layout: Shift for the second level, Ctrl+Alt for the
// third, a plain spare key for what the layout lacks.
TEST_P(XKeyboard, CharactersScanToTheKeysOfTheLayout) {
    const ScanCase cases[] = {
        {"us", 'a', 0, 'A'},  {"us", 'A', 1, 'A'},       {"us", 'y', 0, 'Y'}, {"us", '@', 1, '2'},
        {"us", '1', 0, '1'},  {"us", ' ', 0, VK::Space}, {"us", '{', 1, 0},   {"us", 0xE4, 0, 0},
        {"de", 'z', 0, 'Z'},  {"de", 'Y', 1, 'Y'},       {"de", '@', 6, 'Q'}, {"de", '{', 6, '7'},
        {"de", 0x80, 6, 'E'}, {"de", 0xE4, 0, 0},        {"de", 0xB0, 1, 0},  {"de", 0xB5, 6, 'M'},
        {"de", 0xE9, 0, 0},
    };
    KeyOutputBurst burst;
    for (const ScanCase& c : cases) {
        // Each layout checks its own rows. The std::string makes this a comparison of the
        // characters, not of two pointers.
        if (std::string(c.layout) != GetParam())
            continue;
        short keyCode = GetKeyboard().ScanChar(c.character);
        // -1 means no key. It is ruled out first because its bits would otherwise read as shift
        // state 0xFF and key 0xFF.
        ASSERT_NE(keyCode, -1) << "character " << int(c.character);
        // The high byte is the shift state and the low byte the virtual key: '@' on the German
        // layout gives 0x0651, which is 6 and 'Q' (0x51).
        EXPECT_EQ((keyCode >> 8) & 0xFF, c.shiftState) << "character " << int(c.character);
        if (c.virtualKey != 0) {
            EXPECT_EQ(keyCode & 0xFF, c.virtualKey) << "character " << int(c.character);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, XKeyboard, testing::Values("us", "de"));

using OwnWindows = XKeyboard;

TEST_P(OwnWindows, NothingArrivesWhileOneOfOurWindowsIsActive) {
    QLineEdit main;
    main.resize(300, 40);
    ASSERT_TRUE(ActivateWindow(main));
    TypeText("abc");
    // Gives a key that slipped through time to reach our window or the receiver before both are
    // checked.
    RunEvents(200);
    EXPECT_EQ(main.text().toStdString(), "");

    // A message box is a second top-level window of ours, so this covers a dialog in front of the
    // main window.
    QMessageBox box(QMessageBox::Information, "Box", "Text", QMessageBox::Ok, &main);
    ASSERT_TRUE(ActivateWindow(box));
    TypeText("abc");
    RunEvents(200);
    box.hide();
    main.hide();
    EXPECT_EQ(main.text().toStdString(), "");
    EXPECT_EQ(ReadFile(log), "");

    // With the focus back in the receiver the same keys arrive.
    RunTool("xdotool", {"windowfocus", "--sync", QString::fromStdString(receiverWindow)});
    QElapsedTimer timer;
    timer.start();
    // The tool waits for the X server's focus, but Qt learns of it through its own events. Until
    // focusWindow is null, our window still counts as active and the keys would be held back.
    while (QGuiApplication::focusWindow() && timer.elapsed() < EventBoundMs)
        RunEvents(10);
    TypeText("abc");
    EXPECT_EQ(Received(3), "abc");
}

INSTANTIATE_TEST_SUITE_P(Layouts, OwnWindows, testing::Values("us"));

TEST(NoXTest, SaidOnceOnStandardErrorAndNothingIsTyped) {
    // A server of its own, because the shared one has the extension that this test needs to be
    // absent.
    XvfbServer plain({"-extension", "XTEST"});
    ASSERT_TRUE(plain.Ok());
    std::string whyNot;
    EXPECT_EQ(OpenXTestKeyboard(plain.Display().c_str(), &whyNot), nullptr);
    EXPECT_NE(whyNot.find("XTest"), std::string::npos) << whyNot;

    // Capturing begins before the keyboard is created so that a message printed at creation is
    // caught as well.
    testing::internal::CaptureStderr();
    std::unique_ptr<KeyboardBackend> system = CreateSystemKeyboard();
    SetKeyboardBackend(system.get());
    TypeText("abc");
    TypeKey(VK::Home);
    SetKeyboardBackend(nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("has no XTest extension"), std::string::npos) << said;
    // The first newline is also the last character, so there is exactly one line although two
    // typing calls were made.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

} // namespace
