// SPDX-License-Identifier: GPL-3.0-or-later
// The GNOME and KDE back-ends against the real compositors, headless, typing into our native
// receiver with the keyboard focus, on the us and de layouts: what the key output types arrives
// character for character from the first key of a new session on, and a character the layout
// lacks is reported instead of typed as another.

#include "app/KeyOutput.h"
#include "platform/CodePage.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardDesktops.h"
#include "platform/ProgramSettings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"
#include "tests/wayland/HeadlessDesktop.h"
#include "tests/wayland/SeparatorKeys.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using Kind = HeadlessDesktop::Kind;

std::unique_ptr<KeyboardBackend> OpenDesktopKeyboard(Kind kind, const HeadlessDesktop& desktop,
                                                     std::string* whyNot) {
    return kind == Kind::Gnome ? OpenGnomeKeyboard(desktop.Socket().c_str(), whyNot)
                               : OpenKdeKeyboard(desktop.Socket().c_str(), whyNot);
}

std::string Printable(char from, char to, const std::string& without = "") {
    std::string text;
    for (char c = from; c <= to; ++c)
        if (without.find(c) == std::string::npos)
            text += c;
    return text;
}

struct Layout {
    const char* name;
    // What the layout types: printable ASCII (German: without ^ and `, dead keys only) and the
    // code page's letters and signs on its keys, through Shift and AltGr.
    std::string types;
    // Characters it lacks.
    std::string lacks;
};

const Layout Us = {"us", Printable(0x20, 0x7E), "\xE4\xB0\xE9"};
const Layout De = {"de", Printable(0x20, 0x7E, "^`") + "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xB0\xA7\x80\xB5\xB2\xB3",
                   "^`\xE9"};

class DesktopKeyboardTest : public testing::TestWithParam<std::tuple<Kind, Layout>> {
protected:
    void SetUp() override {
        OpenProgramSettings(dir.File("Tarvolin.ini"));
        desktop = std::make_unique<HeadlessDesktop>(Desktop(), LayoutOf().name);
        ASSERT_TRUE(desktop->Ok()) << desktop->WhyNot();
        bus = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", desktop->BusAddress().c_str());
    }
    void TearDown() override { SetKeyboardBackend(nullptr); }

    Kind Desktop() const { return std::get<0>(GetParam()); }
    const Layout& LayoutOf() const { return std::get<1>(GetParam()); }

    // A new back-end (a new session) for each text, so that every text is a first key too.
    std::string TypeWithNewKeyboard(const std::string& text, std::size_t expectedBytes) {
        std::string whyNot;
        auto keyboard = OpenDesktopKeyboard(Desktop(), *desktop, &whyNot);
        EXPECT_TRUE(keyboard) << whyNot;
        if (!keyboard)
            return {};
        SetKeyboardBackend(keyboard.get());
        const std::size_t before = desktop->Received().size();
        TypeText(text);
        std::string received = desktop->ReceivedAfter(before, expectedBytes);
        SetKeyboardBackend(nullptr);
        return received;
    }

    TempDir dir;
    std::unique_ptr<HeadlessDesktop> desktop;
    std::unique_ptr<ScopedEnv> bus;
};

TEST_P(DesktopKeyboardTest, TypesExactlyFromTheFirstKeyOn) {
    const std::string& types = LayoutOf().types;
    // More than a compositor's buffer for the receiving client holds.
    std::string longText;
    while (longText.size() < 2000)
        longText += types;
    for (const std::string& text : {std::string("52.31"), types, "AbC aBc 055 ~|@" + types.substr(0, 10), longText}) {
        const std::string expected = CodePageToUtf8(text);
        const std::string received = TypeWithNewKeyboard(text, expected.size());
        EXPECT_EQ(received, expected) << received.size() << " of " << expected.size() << " bytes";
    }
}

TEST_P(DesktopKeyboardTest, SeparatorKeysCapsLockAndMissingCharacters) {
    std::string whyNot;
    auto keyboard = OpenDesktopKeyboard(Desktop(), *desktop, &whyNot);
    ASSERT_TRUE(keyboard) << whyNot;
    SetKeyboardBackend(keyboard.get());
    TakeKeyboardProblems();
    const std::size_t before = desktop->Received().size();
    const std::string separators = TypeSeparatorKeysAndCapsLock(*keyboard);
    // Each character the layout lacks is left out, not typed as another, and reported once.
    std::string withGaps = "1";
    for (char lacking : LayoutOf().lacks)
        withGaps += std::string(1, lacking) + "1";
    TypeText(withGaps);
    TypeText(withGaps);
    const std::string gapless(2 * (LayoutOf().lacks.size() + 1), '1');
    const std::string expected = separators + gapless;
    EXPECT_EQ(desktop->ReceivedAfter(before, expected.size()), expected);
    const std::vector<std::string> problems = TakeKeyboardProblems();
    ASSERT_EQ(problems.size(), LayoutOf().lacks.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_NE(problems[i].find(CodePageToUtf8(LayoutOf().lacks.substr(i, 1))), std::string::npos)
            << problems[i];
        EXPECT_NE(problems[i].find("is not on the keyboard layout"), std::string::npos) << problems[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopKeyboardTest,
                         testing::Combine(testing::Values(Kind::Gnome, Kind::Kde),
                                          testing::Values(Us, De)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Kind::Gnome ? "gnome" : "kde") +
                                    "_" + std::get<1>(info.param).name;
                         });

class DesktopSessionTest : public testing::TestWithParam<Kind> {};

// The program as the operator starts it on the desktop: it picks the desktop's route by itself,
// says so, and a measurement of trxsim arrives in the application with the focus.
TEST_P(DesktopSessionTest, TheProgramTypesAMeasurementOfTheInstrument) {
    const std::string program = TARVOLIN_STAGE_DIR "/bin/Tarvolin";
    HeadlessDesktop desktop(GetParam(), "de", {program}, false);
    ASSERT_TRUE(desktop.Ok()) << desktop.WhyNot();
    TempDir dir;
    const std::string link = dir.File("trx");
    const Running trxsim{SpawnLogged({TRXSIM_PATH, "--link", link, "--conditions", "2,1,2,0,2"},
                                     {"PATH=/usr/bin:/bin"}, dir.File("trxsim.log"))};
    for (int i = 0; i < 200 && !std::filesystem::exists(link); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(link)) << ReadFile(dir.File("trxsim.log"));
    WriteFile(dir.File("Tarvolin.ini"),
              "[Settings]\r\nPort=0\r\nDeviceClass=0\r\nItemSeparator=5\r\nFunctionSeparator=5\r\n"
              "BlockSeparator=0\r\n\r\n[Ports]\r\nCOM1=" + link +
                  "\r\n\r\n[Functions]\r\nCIE Lab=1\r\n\r\n[FunctionsPosInList]\r\nCIE Lab=0\r\n");
    // A native Wayland client itself, with no X display to fall back on.
    Running app{SpawnLogged(
        {program, "-S", "-LNG", "1", "-o", dir.File("Tarvolin.ini")},
        {"PATH=/usr/bin:/bin", "HOME=" + dir.Path(), "LANG=C.UTF-8", "QT_QPA_PLATFORM=wayland",
         "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=" + desktop.Socket(),
         "DBUS_SESSION_BUS_ADDRESS=" + desktop.BusAddress(),
         "XDG_RUNTIME_DIR=" + std::filesystem::path(desktop.Socket()).parent_path().string()},
        dir.File("stderr"))};
    // Connected, the program opens its keyboard at once and says which route it took; the
    // receiver's window then takes the focus from the program's.
    for (int i = 0; i < 400 && ReadFile(dir.File("stderr")).find("typing through") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(desktop.StartReceiver()) << desktop.WhyNot();
    kill(trxsim.pid, SIGUSR1);
    const std::string expected = "1.25\t2.25\t3.25\t\r";
    const std::string received = desktop.ReceivedAfter(0, expected.size(), 10000);
    StopChild(std::exchange(app.pid, -1));
    const std::string said = ReadFile(dir.File("stderr"));
    EXPECT_EQ(received, expected) << said;
    EXPECT_NE(said.find(GetParam() == Kind::Gnome ? "typing through GNOME's remote-desktop interface"
                                                  : "typing through KDE's fake input"),
              std::string::npos)
        << said;
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopSessionTest, testing::Values(Kind::Gnome, Kind::Kde),
                         [](const auto& info) { return info.param == Kind::Gnome ? "gnome" : "kde"; });

// Where the desktop's own route is missing, the desktop portal's is taken: the operator learns why
// its dialog appears, the user is asked once for the run, and the keys arrive; a refusal leaves
// nothing to type with, said as such.
TEST(PortalKeyboard, AsksOnceForTheRunAndTypesOrSaysItWasRefused) {
    HeadlessDesktop desktop(Kind::Gnome, "us");
    ASSERT_TRUE(desktop.Ok()) << desktop.WhyNot();
    TempDir dir;
    OpenProgramSettings(dir.File("Tarvolin.ini"));
    // A bus of its own, where the desktop's own interface is missing and only the portal is; one
    // for both cases, as the bus library keeps the first address it used for the whole process.
    const std::string bus = "unix:path=" + dir.File("bus");
    const Running daemon{SpawnLogged(
        {"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus},
        {"PATH=/usr/bin:/bin"}, dir.File("dbus.log"))};
    for (int i = 0; i < 200 && !std::filesystem::exists(dir.File("bus")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (const bool grant : {true, false}) {
        SCOPED_TRACE(grant ? "allowed" : "refused");
        const std::string folder = dir.File(grant ? "yes" : "no");
        std::filesystem::create_directory(folder);
        Running portal{SpawnLogged({TARVOLIN_BINARY_DIR "/tests/wayland/fake_portal", bus,
                                    desktop.BusAddress(), grant ? "yes" : "no", folder + "/ready"},
                                   {"PATH=/usr/bin:/bin"}, folder + "/portal.log")};
        for (int i = 0; i < 200 && !std::filesystem::exists(folder + "/ready"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(std::filesystem::exists(folder + "/ready")) << ReadFile(folder + "/portal.log");

        ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.c_str());
        ScopedEnv wayland("WAYLAND_DISPLAY", desktop.Socket().c_str());
        ScopedEnv noX("DISPLAY", nullptr);
        ScopedEnv noDesktop("XDG_CURRENT_DESKTOP", nullptr);
        std::vector<std::string> notices;
        SetKeyboardConsentNotice([&](const std::string& why) { notices.push_back(why); });
        testing::internal::CaptureStderr();
        std::unique_ptr<KeyboardBackend> system = CreateSystemKeyboard();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(notices.size(), 1u) << said;
        EXPECT_NE(notices[0].find("offers no virtual keyboard"), std::string::npos) << notices[0];
        EXPECT_NE(said.find("the desktop portal now asks whether Tarvolin may control the keyboard"),
                  std::string::npos) << said;
        if (grant) {
            EXPECT_NE(said.find("typing through the desktop portal"), std::string::npos) << said;
            EXPECT_EQ(GetKeyboardReach(), KeyboardReach::Everywhere);
            EXPECT_EQ(KeyboardLimitation(), "");
            SetKeyboardBackend(system.get());
            const std::size_t before = desktop.Received().size();
            TypeText("52.31");
            TypeKey(VK::Tab);
            TypeText("L*");
            SetKeyboardBackend(nullptr);
            EXPECT_EQ(desktop.ReceivedAfter(before, 8), "52.31\tL*");
        } else {
            EXPECT_EQ(GetKeyboardReach(), KeyboardReach::Nowhere);
            EXPECT_NE(KeyboardLimitation().find("did not allow Tarvolin to control the keyboard"),
                      std::string::npos) << KeyboardLimitation();
            EXPECT_NE(said.find("no keystrokes can be typed"), std::string::npos) << said;
        }
        system.reset();
        SetKeyboardConsentNotice({});
        // One dialog for the whole run, however much was typed.
        EXPECT_EQ(ReadFile(folder + "/ready.starts"), "start\n");
        // The next portal takes the name on the same bus.
        StopChild(std::exchange(portal.pid, -1));
    }
}

// kwin offers its fake input only to a program that an installed desktop entry names: elsewhere
// the operator learns that nothing can be typed, and what to install and start from.
TEST(KdeWithoutDesktopEntry, SaysWhatToInstallAndStartFrom) {
    HeadlessDesktop desktop(Kind::Kde, "us", {"/usr/bin/true"});
    ASSERT_TRUE(desktop.Ok()) << desktop.WhyNot();
    std::string whyNot;
    bool isKde = false;
    EXPECT_FALSE(OpenKdeKeyboard(desktop.Socket().c_str(), &whyNot, &isKde));
    EXPECT_TRUE(isKde);

    ScopedEnv wayland("WAYLAND_DISPLAY", desktop.Socket().c_str());
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", desktop.BusAddress().c_str());
    ScopedEnv noX("DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    std::unique_ptr<KeyboardBackend> system = CreateSystemKeyboard();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetKeyboardReach(), KeyboardReach::Nowhere);
    EXPECT_EQ(KeyboardLimitation().rfind(whyNot, 0), 0u) << KeyboardLimitation();
    EXPECT_NE(whyNot.find("install the Tarvolin package"), std::string::npos) << whyNot;
    EXPECT_NE(whyNot.find(HeadlessDesktop::SelfPath()), std::string::npos) << whyNot;
    EXPECT_NE(said.find("no keystrokes can be typed"), std::string::npos) << said;
}

} // namespace
