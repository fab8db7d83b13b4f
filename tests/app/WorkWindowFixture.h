// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window and its instrument session in a program folder with the staged texts and the
// simulated USB instrument, started as the program starts them, with COM1..COM4 leading to a
// temporary folder.

#include "app/MyApp.h"
#include "app/MyWorkWindow.h"
#include "session/GuiPrompter.h"
#include "session/InstrumentSession.h"
#include "tests/instrument/SerialTestSupport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline const std::string ShortTitle = "Korvatek Tarvolin V2.5";

class TestApp : public MyApp {
public:
    explicit TestApp(std::string ini) : ini(std::move(ini)) {}
    std::string GetSettingsFileName() override { return ini; }

private:
    std::string ini;
};

// A session whose port dialog only records that it was asked for and answers as told. With
// guided set, the general settings, the output setup and the calibration are recorded and
// answered in the same way instead of run. The records are written on the session's thread and
// read once it is idle.
class CountingSession : public InstrumentSession {
public:
    using InstrumentSession::InstrumentSession;
    bool PortSetup() override {
        ++portSetups;
        calls.push_back(State().connecting ? "PortSetup during a connect" : "PortSetup");
        return portConfirmed;
    }
    bool GeneralSettings() override {
        if (!guided)
            return InstrumentSession::GeneralSettings();
        calls.push_back("GeneralSettings");
        return generalConfirmed;
    }
    bool OutputSetup() override {
        if (!guided)
            return outputSetupConfirmed = InstrumentSession::OutputSetup();
        calls.push_back("OutputSetup");
        return outputConfirmed;
    }
    void Calibrate() override {
        if (!guided)
            return InstrumentSession::Calibrate();
        calls.push_back("Calibrate");
    }
    void GuidedSetup() override {
        ++guidedSetups;
        InstrumentSession::GuidedSetup();
    }
    std::atomic<int> portSetups = 0;
    std::atomic<int> guidedSetups = 0;
    bool portConfirmed = false;
    bool generalConfirmed = false;
    bool outputConfirmed = false;
    bool outputSetupConfirmed = false; // what the real output setup returned last
    bool guided = false;
    std::vector<std::string> calls;
};

// What the state table of the window is made of.
struct WindowState {
    bool timer;
    bool connectButton, calibrateButton, guidedSetupButton;
    bool generalItem, outputItem, portItem;
    std::string mode, conditions, title;
};

class MainWindow : public SerialTest {
protected:
    MainWindow();
    ~MainWindow() override;

    void Set(const char* key, const std::string& value);
    // Starts up as the program does: framework, texts, menus, then the window and its session,
    // and waits until the session has connected.
    void Open();
    // The same without waiting for the first connect.
    void OpenWithoutWaiting();
    // Shuts the session down (the function list stored, the instrument let go), then closes the
    // window.
    void Close();
    // Queues a command as a button or a menu does and waits until the session has run it.
    void Run(SessionCommand command);
    // Dispatches events until the session is idle and the window shows its last state.
    void Settle();
    // Dispatches events until done says so or the milliseconds have passed; false then.
    static bool DispatchUntil(const std::function<bool()>& done, int ms);
    // trxsim on a port, with the conditions the settings hold by default.
    void Sim(int port, std::vector<std::string> args);
    WindowState Now() const;
    void ExpectNotConnected() const;
    // Whether button 1 carries the picture of this bitmap resource.
    bool ConnectButtonShows(unsigned short resource) const;

    std::string program = std::string(TARVOLIN_STAGE_DIR) + "/bin/Tarvolin";
    TestApp app{dir.File("Tarvolin.ini")};
    std::vector<std::unique_ptr<SimProcess>> sims;
    std::unique_ptr<MyWorkWindow> window;
    std::unique_ptr<GuiPrompter> prompter;
    std::unique_ptr<CountingSession> session;
};
