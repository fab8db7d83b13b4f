// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument session on its own thread: commands that arrive while it talks to the
// instrument wait their turn and run once, and a box left open costs no processor time.

#include "app/UserEvents.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/ProgramSettings.h"
#include "platform/Tick.h"
#include "tests/app/WorkWindowFixture.h"
#include "ui/Setup.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

using Session = MainWindow;

// The instrument answers only at 1200 bit/s, so the connect tries the faster rates first and
// takes a while; the port setup chosen meanwhile comes after it.
TEST_F(Session, ACommandQueuedDuringAConnectRunsAfterItOnce) {
    Set("Port", "0");
    Sim(0, {"--rate", "1200"});
    OpenWithoutWaiting();
    for (int i = 0; i < 2500 && !session->State().connecting; ++i)
        WaitMilliseconds(2);
    ASSERT_TRUE(session->State().connecting);
    app.PostUserEvent(UserEvents::PortSetup);
    Settle();
    ASSERT_TRUE(window->IsConnected());
    EXPECT_EQ(session->calls, std::vector<std::string>{"PortSetup"});
    EXPECT_EQ(session->portSetups, 1);
}

// An operator who leaves the calibration's question open for five seconds and meanwhile clicks
// the buttons and chooses menu items: the program waits without using the processor.
TEST_F(Session, ABoxOpenUnderTheSessionCostsNoProcessorTime) {
    class SlowOperator : public ScriptedResponder {
    public:
        short AnswerBox(const BoxRecord& box) override {
            if (!Boxes().empty()) // only the question is left open
                return ScriptedResponder::AnswerBox(box);
            for (unsigned long event : {UserEvents::OutputSetup, UserEvents::ConnectOrDisconnect,
                                        UserEvents::Calibration})
                Application::Get()->PostUserEvent(event);
            const double before = ProcessCpuSeconds();
            QEventLoop loop;
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
            cpuSeconds = ProcessCpuSeconds() - before;
            return ScriptedResponder::AnswerBox(box);
        }
        double cpuSeconds = -1;
    };
    Set("Port", "0");
    Sim(0, {});
    Open();
    ASSERT_TRUE(window->IsConnected());
    SlowOperator slowOperator;
    Run(SessionCommand::Calibrate);
    ASSERT_EQ(slowOperator.Boxes().size(), 2u) << "the question and the report";
    RecordProperty("cpu_seconds", std::to_string(slowOperator.cpuSeconds));
    EXPECT_GE(slowOperator.cpuSeconds, 0);
    EXPECT_LT(slowOperator.cpuSeconds, 0.1);
    // The commands chosen while the box was open were dropped, not kept for later.
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(slowOperator.Boxes().size(), 2u);
}

} // namespace

namespace {

// The status bar names the measurement mode only when the instrument took it.
TEST_F(Session, TheModeIsShownOnlyWhenTheInstrumentTookIt) {
    struct Case {
        const char* name;
        std::vector<std::string> fault;
        std::string mode;
    };
    const Case cases[] = {
        {"taken", {}, "Reflection"},
        {"refused", {"--fault", "errorword@4D"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("Port", "0");
        std::vector<std::string> args{"--class", "2", "--name", "Lumetta"};
        args.insert(args.end(), c.fault.begin(), c.fault.end());
        Sim(0, args);
        Open();
        ASSERT_TRUE(window->IsConnected());
        EXPECT_EQ(Now().mode, c.mode);
        Close();
        sims.clear();
    }
}

} // namespace

namespace {

// The function choice reaches the settings file at OK, not only when the instrument is let go.
TEST_F(Session, TheOutputSetupStoresTheChoiceAtOk) {
    Sim(0, {});
    Set("Port", "0");
    Open();
    ASSERT_TRUE(window->IsConnected());
    ASSERT_NE(ReadProgramSetting("Functions", "CIE Lab"), "1");
    responder.QueueDialog([](ModalDialog& dialog) {
        auto& setup = static_cast<::Setup&>(dialog);
        setup.multiListBox2.SelectEntryPos(setup.multiListBox2.GetEntryPos("CIE Lab"));
        setup.pushButton1.UserClick();
        return short{RET_OK};
    });
    Run(SessionCommand::OutputSetup);
    ASSERT_TRUE(session->outputSetupConfirmed);
    EXPECT_EQ(ReadProgramSetting("Functions", "CIE Lab"), "1");
    EXPECT_EQ(ReadProgramSetting("FunctionsPosInList", "CIE Lab"), "0");
}

} // namespace
