// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/WorkWindowFixture.h"

#include "orbinterface/OrbInterface.h"
#include "platform/Application.h"
#include "platform/Menu.h"
#include "platform/ProgramSettings.h"
#include "ui/KVBitmapButton.h"
#include "ui/KVBitmapButtonImages.h"

#include <QImage>
#include <QPixmap>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
// trxsim's conditions as the settings store them by default, so that nothing needs asking.
const char* const StoredConditions = "2,1,2,0,2";
} // namespace

// The environment is prepared here, before Open starts the program, so a test can still change it
// in between. The USB tests do so by removing TARVOLIN_ORB_ATTACHED.
MainWindow::MainWindow() {
    unsetenv("TARVOLIN_ORB_INTERFACES");
    setenv("TARVOLIN_ORB_ATTACHED", "0", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // Most tests start without an instrument on COM1..COM4; the offer of the guided setup that
    // follows is tested on its own.
    Set("OfferGuidedSetup", "0");
}

// A test may end with the window open or after its own Close; the window pointer tells which. The
// session and the window have to go before the menus and the framework they were started on.
MainWindow::~MainWindow() {
    if (window)
        Close();
    app.DestroyMenus();
    app.ExitFramework();
    OrbInterface::Close();
    unsetenv("TARVOLIN_ORB_ATTACHED");
}

void MainWindow::Set(const char* key, const std::string& value) {
    WriteProgramSetting("Settings", key, value);
}

void MainWindow::Open() {
    OpenWithoutWaiting();
    Settle();
}

void MainWindow::OpenWithoutWaiting() {
    const char* argv[] = {program.c_str(), "-S"};
    app.InitFramework(2, argv, "TRVL");
    for (const char* group : {"Device", "TRXLib", "TRVL", "KORVAT", "TRXSTR", "FRBSTR"})
        app.LoadTextGroup(group);
    app.BuildMenus();
    // The session is built on a reference to the window, so the window comes first here and is
    // released last in Close.
    window = std::make_unique<MyWorkWindow>();
    prompter = std::make_unique<GuiPrompter>();
    session = std::make_unique<CountingSession>(*window, app.GetProgramDir());
    // The library still belongs to the session and is merely lent, which is why Close takes it
    // back before the session is destroyed.
    app.Context().LendInstrumentLibrary(session->Library());
    window->Attach(session.get());
    app.SetMainWindow(window.get());
    app.SetCommandTarget(session.get());
    // Started last, when the window, the library and the command target are in place for the first
    // connect.
    session->Start();
}

// The application lets go of both pointers first, so that no command reaches a session that is
// ending. Shutdown then runs while the window it refers to still exists.
void MainWindow::Close() {
    app.SetCommandTarget(nullptr);
    app.SetMainWindow(nullptr);
    session->Shutdown();
    app.Context().LendInstrumentLibrary(nullptr);
    session.reset();
    prompter.reset();
    window.reset();
}

void MainWindow::Run(SessionCommand command) {
    session->Request(command);
    Settle();
}

void MainWindow::Settle() {
    // Below ctest's limit, with room for a search of four silent ports in a sanitizer build.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    // Twice idle in a row: a state the session published last may still be on its way.
    for (int idle = 0; idle < 2;) {
        // Running out of time records a failure but does not throw, so the calling test carries on
        // with its own checks.
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the session was still busy after 200 s";
            return;
        }
        Application::Reschedule();
        // One busy reading starts the count again: idle, busy, idle, idle counts 1, 0, 1, 2 and
        // ends the loop.
        idle = session->IsIdle() ? idle + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Delivers what was posted between the last dispatch and the last idle reading.
    Application::Reschedule();
}

// The condition is checked before the clock, so one that already holds returns true without
// dispatching anything, even with 0 ms.
bool MainWindow::DispatchUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Application::Reschedule();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Ports count from 0, so port 0 is COM1. The process is kept in sims; a test clears that list to
// take the instrument off its port.
void MainWindow::Sim(int port, std::vector<std::string> args) {
    args.insert(args.end(), {"--conditions", StoredConditions});
    sims.push_back(std::make_unique<SimProcess>(PortPath(port), args));
}

// Needs an open window. The values are listed in the order of WindowState's fields, and as many of
// them are bool, a swapped pair would still compile.
WindowState MainWindow::Now() const {
    PopupMenu* menu = app.GetMenuBar()->GetPopupMenu(200);
    return {window->IsMeasurementTimerRunning(),
            window->FindButton(MyWorkWindow::ConnectButton)->IsButtonEnabled(),
            window->FindButton(MyWorkWindow::CalibrateButton)->IsButtonEnabled(),
            window->FindButton(MyWorkWindow::GuidedSetupButton)->IsButtonEnabled(),
            menu->IsItemEnabled(1),
            menu->IsItemEnabled(2),
            menu->IsItemEnabled(3),
            window->GetStatusBar().GetItemText(MyWorkWindow::ModeField),
            window->GetStatusBar().GetItemText(MyWorkWindow::ConditionsField),
            window->GetText()};
}

// The port item and buttons 1 and 3 stay enabled, since they are the ways to a connection. The
// checks do not stop at the first mismatch, so one run shows the whole state.
void MainWindow::ExpectNotConnected() const {
    WindowState s = Now();
    EXPECT_FALSE(window->IsConnected());
    EXPECT_FALSE(s.timer);
    EXPECT_TRUE(s.connectButton);
    EXPECT_FALSE(s.calibrateButton);
    EXPECT_TRUE(s.guidedSetupButton);
    EXPECT_FALSE(s.generalItem);
    EXPECT_FALSE(s.outputItem);
    EXPECT_TRUE(s.portItem);
    EXPECT_EQ(s.mode, "");
    EXPECT_EQ(s.conditions, "");
    EXPECT_EQ(s.title, ShortTitle);
    EXPECT_TRUE(ConnectButtonShows(ImageResource::DisconnectedDevice));
}

// QPixmap has no comparison of its own, so both pictures are turned into QImage and compared by
// content. The expected one is loaded with the window's background colour to match what the button
// was given.
bool MainWindow::ConnectButtonShows(unsigned short resource) const {
    KVBitmapButton* button = window->FindButton(MyWorkWindow::ConnectButton);
    return button->GetEnabledImage().Pixmap().toImage() ==
           LoadImage(resource, window->GetBackgroundColor()).Pixmap().toImage();
}
