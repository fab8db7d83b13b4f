// The GNOME and KDE back-ends against the real compositors, headless, typing into a native
// client with the keyboard focus.

#include "app/KeyOutput.h"
#include "platform/CodePage.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardDesktops.h"
#include "platform/ProgramSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/wayland/HeadlessDesktop.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(GnomeKeyboard, Smoke) {
    HeadlessDesktop desktop(HeadlessDesktop::Kind::Gnome, "us");
    ASSERT_TRUE(desktop.Ok()) << desktop.WhyNot();
    TempDir dir;
    OpenProgramSettings(dir.File("Tarvolin.ini"));
    setenv("DBUS_SESSION_BUS_ADDRESS", desktop.BusAddress().c_str(), 1);
    std::string whyNot;
    auto keyboard = OpenGnomeKeyboard(desktop.Socket().c_str(), &whyNot);
    ASSERT_TRUE(keyboard) << whyNot;
    SetKeyboardBackend(keyboard.get());
    std::string ascii;
    for (int c = 0x20; c < 0x7F; ++c)
        ascii += static_cast<char>(c);
    TypeText(ascii);
    EXPECT_EQ(desktop.ReceivedAfter(0, ascii.size()), ascii);
    SetKeyboardBackend(nullptr);
}

} // namespace

namespace {
TEST(KdeKeyboard, Smoke) {
    HeadlessDesktop desktop(HeadlessDesktop::Kind::Kde, "us");
    ASSERT_TRUE(desktop.Ok()) << desktop.WhyNot();
    TempDir dir;
    OpenProgramSettings(dir.File("Tarvolin.ini"));
    std::string whyNot;
    auto keyboard = OpenKdeKeyboard(desktop.Socket().c_str(), &whyNot);
    ASSERT_TRUE(keyboard) << whyNot;
    SetKeyboardBackend(keyboard.get());
    std::string ascii;
    for (int c = 0x20; c < 0x7F; ++c)
        ascii += static_cast<char>(c);
    TypeText(ascii);
    EXPECT_EQ(desktop.ReceivedAfter(0, ascii.size()), ascii);
    SetKeyboardBackend(nullptr);
}
}
namespace {
TEST(KdeKeyboard, NotAuth) {
    HeadlessDesktop desktop(HeadlessDesktop::Kind::Kde, "us", false);
    ASSERT_TRUE(desktop.Ok()) << desktop.WhyNot();
    std::string whyNot;
    bool isKde = false;
    auto keyboard = OpenKdeKeyboard(desktop.Socket().c_str(), &whyNot, &isKde);
    EXPECT_FALSE(keyboard);
    EXPECT_TRUE(isKde);
    std::printf("%s\n", whyNot.c_str());
}
}
