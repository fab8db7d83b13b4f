// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual-keyboard back-end against a real compositor: what the key output types arrives in
// a terminal with the focus, character for character, from the first key on.

#include "app/KeyOutput.h"
#include "app/KeyboardNotice.h"
#include "platform/CodePage.h"
#include "platform/Keyboard.h"
#include "platform/ProgramSettings.h"
#include "platform/Responder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbServer.h"
#include "tests/wayland/SeparatorKeys.h"
#include "tests/wayland/StubCompositor.h"
#include "tests/wayland/SwayReceiver.h"
#include "text/Text.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <thread>

namespace {

class WaylandKeyboardTest : public testing::Test {
protected:
    static void SetUpTestSuite() { receiver = new SwayReceiver; }
    static void TearDownTestSuite() {
        delete receiver;
        receiver = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(receiver->Ok()) << receiver->WhyNot();
        OpenProgramSettings(dir.File("Tarvolin.ini"));
    }
    void TearDown() override { SetKeyboardBackend(nullptr); }

    // A new back-end for each case: its keymap upload comes right before the first key.
    std::unique_ptr<KeyboardBackend> Open() {
        std::string whyNot;
        auto keyboard = OpenWaylandKeyboard(receiver->Socket().c_str(), &whyNot);
        EXPECT_TRUE(keyboard) << whyNot;
        return keyboard;
    }

    static SwayReceiver* receiver;
    TempDir dir;
};

SwayReceiver* WaylandKeyboardTest::receiver = nullptr;

TEST_F(WaylandKeyboardTest, TextsArriveExactlyFromTheFirstCharacterOn) {
    std::string ascii;
    for (int c = 0x20; c < 0x7F; ++c)
        ascii += static_cast<char>(c);
    std::string codePage;
    for (int c = 0x80; c < 0x100; ++c)
        if (CodePageToUtf8(std::string(1, static_cast<char>(c))) != "\xEF\xBF\xBD")
            codePage += static_cast<char>(c);
    // More than the compositor's buffer for the receiving client holds.
    std::string longText;
    while (longText.size() < 1000)
        longText += ascii;
    const std::string cases[] = {"52.31", ascii, codePage, "AbC aBc 055 \xB0\xB5\x80\xE4\xC4",
                                 longText};
    for (const std::string& text : cases) {
        auto keyboard = Open();
        ASSERT_TRUE(keyboard);
        SetKeyboardBackend(keyboard.get());
        const std::size_t before = receiver->Received().size();
        TypeText(text);
        const std::string expected = CodePageToUtf8(text);
        const std::string received = receiver->ReceivedAfter(before, expected.size());
        EXPECT_EQ(received, expected) << received.size() << " of " << expected.size() << " bytes";
        SetKeyboardBackend(nullptr);
    }
}

TEST_F(WaylandKeyboardTest, SeparatorKeysAndCapsLockBehaveAsOnX11) {
    auto keyboard = Open();
    ASSERT_TRUE(keyboard);
    SetKeyboardBackend(keyboard.get());
    const std::size_t before = receiver->Received().size();
    const std::string expected = TypeSeparatorKeysAndCapsLock(*keyboard);
    EXPECT_EQ(receiver->ReceivedAfter(before, expected.size()), expected);
}

// sway replaces our keymap by the configured one on a reload and on a change of layout; typing
// after it came out as garbage ("11.25<Tab>12.25" as "yy\e[19~xb1yx\e[19~") until a restart.
TEST_F(WaylandKeyboardTest, TypingStaysRightWhenTheCompositorReplacesTheKeymap) {
    auto keyboard = Open();
    ASSERT_TRUE(keyboard);
    SetKeyboardBackend(keyboard.get());
    const std::string measurement = "11.25\t12.25\t\xB0";
    const std::string expected = CodePageToUtf8(measurement);
    for (const char* change : {"reload", "input type:keyboard xkb_layout de",
                               "input type:keyboard xkb_layout us"}) {
        const std::size_t before = receiver->Received().size();
        TypeText(measurement);
        EXPECT_EQ(receiver->ReceivedAfter(before, expected.size()), expected) << "before " << change;
        ASSERT_TRUE(receiver->Command(change)) << change;
        // sway applies the change on its next pass through its event loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::size_t after = receiver->Received().size();
        TypeText(measurement);
        EXPECT_EQ(receiver->ReceivedAfter(after, expected.size()), expected) << "after " << change;
    }
}

TEST_F(WaylandKeyboardTest, TheSystemKeyboardFollowsTheSession) {
    ScopedEnv noX("DISPLAY", nullptr);
    {
        ScopedEnv wayland("WAYLAND_DISPLAY", receiver->Socket().c_str());
        std::unique_ptr<KeyboardBackend> system = CreateSystemKeyboard();
        SetKeyboardBackend(system.get());
        const std::size_t before = receiver->Received().size();
        TypeText("L*=52.31");
        EXPECT_EQ(receiver->ReceivedAfter(before, 8), "L*=52.31");
        SetKeyboardBackend(nullptr);
    }
    // Neither a Wayland nor an X display: nothing to type into, and no word of a limitation.
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv noSession("XDG_SESSION_TYPE", nullptr);
    std::unique_ptr<KeyboardBackend> system = CreateSystemKeyboard();
    EXPECT_EQ(system->ScanChar('a'), -1);
    EXPECT_EQ(KeyboardLimitation(), "");
}

// A compositor with no route of ours into its applications: with an X display XTest reaches
// the X11 applications, without one nothing can be typed; each is said as it is.
TEST(WaylandWithoutAnyRoute, SaysWhatReachesWhatAndWhatToDo) {
    TempDir dir;
    StubCompositor compositor(dir.Path(), "wayland-stub");
    ASSERT_TRUE(compositor.Ok());
    std::string whyNot;
    EXPECT_FALSE(OpenWaylandKeyboard(compositor.Socket().c_str(), &whyNot));
    EXPECT_NE(whyNot.find("offers no virtual keyboard"), std::string::npos) << whyNot;

    ScopedEnv wayland("WAYLAND_DISPLAY", compositor.Socket().c_str());
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    ScopedEnv noDesktop("XDG_CURRENT_DESKTOP", nullptr);
    Text::LoadText(TARVOLIN_SOURCE_DIR "/lng/TRVL1.lng");
    const struct {
        bool withX;
        KeyboardReach reach;
        const char* said;
        const char* boxStart;
    } cases[] = {
        {true, KeyboardReach::OnlyX11, "keystrokes reach only X11 applications",
         "Typed values reach only X11 applications on this desktop"},
        {false, KeyboardReach::Nowhere, "no keystrokes can be typed on this desktop",
         "No values can be typed on this desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withX ? "with an X display" : "without an X display");
        std::unique_ptr<XvfbServer> x;
        std::unique_ptr<ScopedEnv> noX;
        if (c.withX) {
            x = std::make_unique<XvfbServer>();
            ASSERT_TRUE(x->Ok());
        } else {
            noX = std::make_unique<ScopedEnv>("DISPLAY", nullptr);
        }
        testing::internal::CaptureStderr();
        std::unique_ptr<KeyboardBackend> system = CreateSystemKeyboard();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find(whyNot), std::string::npos) << said;
        EXPECT_NE(said.find("GNOME on Xorg"), std::string::npos) << said;
        EXPECT_EQ(GetKeyboardReach(), c.reach);
        EXPECT_EQ(KeyboardLimitation().rfind(whyNot, 0), 0u) << KeyboardLimitation();

        const std::string text = KeyboardLimitationText(KeyboardLimitation());
        EXPECT_EQ(text.rfind(c.boxStart, 0), 0u) << text;
        EXPECT_NE(text.find(KeyboardLimitation()), std::string::npos) << text;
        EXPECT_NE(text.find("\"GNOME on Xorg\""), std::string::npos) << text;
    }

    // The operator is told once, in the program's words.
    RecordingKeyboard keys;
    SetKeyboardBackend(&keys);
    ScriptedResponder responder;
    TellKeyboardLimitationOnce(nullptr);
    TellKeyboardLimitationOnce(nullptr);
    SetKeyboardBackend(nullptr);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Info);
    Text::FreeResources();
}

} // namespace
