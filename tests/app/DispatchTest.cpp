// SPDX-License-Identifier: GPL-3.0-or-later
// The user events of menus and buttons reach the instrument session as its commands.

#include "app/MyApp.h"
#include "app/UserEvents.h"
#include "platform/ProgramSettings.h"
#include "session/InstrumentSession.h"
#include "session/SessionView.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Posts user events to a real application object and checks which session commands come out.
// Events are dispatched on the test's thread, while the commands run on the session's own thread
// and are recorded there under a mutex. The tests therefore pump events until the session is idle
// before they read the record. This view stands in for the windows and answers every call at once.
class NoView : public SessionView {
public:
    void ShowState(const SessionState&) override {}
    bool PortSetup(bool, PortChange&) override { return false; }
    bool GeneralSettings(const InstrumentFacts&, bool&) override { return false; }
    bool OutputSetup(FunctionCatalogue&) override { return false; }
    // True means the block was taken, so the session keeps nothing to offer again.
    bool TypeMeasurement(const Measurement&) override { return true; }
    bool TypePrintout(const OutputSteps&) override { return true; }
    void Quit() override {}
};

// A session without an instrument whose commands only record that they ran. General settings
// can be held open, as an operator holds its dialog open.
class RecordingSession : public InstrumentSession {
public:
    using InstrumentSession::InstrumentSession;
    void Calibrate() override { Record("Calibrate"); }
    bool PortSetup() override { return Record("PortSetup"); }
    // Records the call before raising the inside flag, so a test that sees the flag can rely on
    // the entry being there. It then stays in the command until the test lets go.
    bool GeneralSettings() override {
        Record("GeneralSettings");
        inside = true;
        while (holdGeneralSettings)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        inside = false;
        return false;
    }
    bool OutputSetup() override { return Record("OutputSetup"); }
    void GuidedSetup() override { Record("GuidedSetup"); }
    // The device class goes into the record, which shows which value the dispatcher passed on.
    void ToggleConnection(int deviceClass) override {
        Record("Connect " + std::to_string(deviceClass));
    }
    // Returns a copy made under the lock, because the session's thread may still be appending.
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Written by the test and polled on the session's thread, hence atomic.
    std::atomic<bool> holdGeneralSettings{false};
    std::atomic<bool> inside{false};

private:
    // The false result lets the dialog commands return it directly, as if the operator had
    // cancelled.
    bool Record(const std::string& call) {
        std::lock_guard lock(mutex);
        calls.push_back(call);
        return false;
    }
    std::mutex mutex;
    std::vector<std::string> calls;
};

class Dispatch : public testing::Test {
protected:
    void SetUp() override {
        OpenProgramSettings(dir.File("t.ini"));
        app.SetCommandTarget(&session);
    }
    // The target goes first, so that no later event reaches a session that is shutting down; the
    // settings stay open until the session has stopped.
    void TearDown() override {
        app.SetCommandTarget(nullptr);
        session.Shutdown();
        CloseProgramSettings();
    }
    // Dispatches events until the session has nothing queued.
    void Settle() {
        // Two idle readings in a row are needed, with a dispatch between them, so that an event
        // still waiting after the first one gets its turn. A busy reading starts the count again.
        for (int idle = 0; idle < 2;) {
            Application::Reschedule();
            idle = session.IsIdle() ? idle + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Gives up after two seconds and then asks the condition once more, so the result is its state
    // at the end.
    template <typename Condition> bool PumpUntil(Condition condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 2000)
            Application::Reschedule();
        return condition();
    }

    Watchdog watchdog{60};
    TempDir dir;
    MyApp app;
    NoView view;
    // Declared after the view and the folder it is built from, and so destroyed before them.
    RecordingSession session{view, dir.Path()};
};

TEST_F(Dispatch, EventsReachTheirCommands) {
    // The connect event carries no device class; it comes from this setting and appears below as
    // Connect 3.
    WriteProgramSetting("Settings", "DeviceClass", "3");
    // Seven events are posted but six calls expected: one of them leads to no recorded command.
    // Settling after each keeps a command from being dropped because the previous one still runs.
    for (unsigned long event : {0, 1, 2, 3, 4, 5, 6}) {
        app.PostUserEvent(event);
        Settle();
    }
    EXPECT_EQ(session.Calls(),
              (std::vector<std::string>{"Calibrate", "PortSetup", "GeneralSettings", "OutputSetup",
                                        "GuidedSetup", "Connect 3"}));
}

TEST_F(Dispatch, SecondCommandWhileOneRunsIsDroppedNotRepeated) {
    // Set before the event is posted, or the command could be over before the test looks.
    session.holdGeneralSettings = true;
    app.PostUserEvent(UserEvents::GeneralSettings);
    ASSERT_TRUE(PumpUntil([this] { return session.inside.load(); }));
    app.PostUserEvent(UserEvents::PortSetup); // as if chosen while the dialog is open
    app.PostUserEvent(UserEvents::OutputSetup);
    // Dispatches both events while the first command is still held. If they waited until after the
    // release, they would find the session free and run.
    for (int i = 0; i < 20; ++i)
        Application::Reschedule();
    session.holdGeneralSettings = false;
    Settle();
    EXPECT_EQ(session.Calls(), std::vector<std::string>{"GeneralSettings"});

    // Once it is over, the next one runs.
    app.PostUserEvent(UserEvents::PortSetup);
    // The drop must not outlast the command that caused it.
    Settle();
    EXPECT_EQ(session.Calls(), (std::vector<std::string>{"GeneralSettings", "PortSetup"}));
}

} // namespace
