// SPDX-License-Identifier: GPL-3.0-or-later
// The main window against trxsim, a scripted serial peer and the simulated USB instrument:
// connect, disconnect, the state that follows, the mode, the conditions and the calibration.

#include "app/MeasurementDesk.h"
#include "app/UserEvents.h"
#include "color/TrxSet.h"
#include "instrument/DeviceAccess.h"
#include "orbinterface/OrbInterface.h"
#include "platform/GuiThread.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ProgramSettings.h"
#include "platform/Tick.h"
#include "session/SessionTexts.h"
#include "tests/app/WorkWindowFixture.h"
#include "text/Text.h"
#include "ui/KVBitmapButtonImages.h"
#include "ui/Setup.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST_F(MainWindow, EmptyPortIsSearchedAndTheFoundPortNotStored) {
    Sim(2, {});
    Open();
    WindowState s = Now();
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(s.title, ShortTitle + " - TRX 62");
    EXPECT_TRUE(s.timer);
    EXPECT_TRUE(s.connectButton && s.calibrateButton && s.guidedSetupButton);
    EXPECT_TRUE(s.generalItem && s.outputItem && s.portItem);
    EXPECT_TRUE(ConnectButtonShows(ImageResource::ConnectedDevice));
    EXPECT_EQ(s.mode, "Reflection");
    EXPECT_EQ(s.conditions, "Abs D65 2\xB0 DIN Pol");
    EXPECT_EQ(ReadProgramSetting("Settings", "Port"), "");
    EXPECT_TRUE(responder.Texts().empty()) << responder.Texts().front();
}

// The menu bar reaches the list the window shows: Copy puts the selected rows on the clipboard,
// Clear list empties the list.
TEST_F(MainWindow, MeasurementsMenuCommandsActOnTheWindowsList) {
    Open();
    MeasurementDesk& desk = window->GetDesk();
    for (const char* value : {"11.25", "22.50"}) {
        MeasurementRecord record;
        record.receivedLocal = "2026-12-19 18:03:04";
        record.instrument.name = "TRX 62";
        record.steps = {TextStep(value), BlockStep()};
        ASSERT_GT(desk.GetJournal().Add(record), 0);
    }
    MeasurementList& list = desk.GetList();
    list.Reload();
    ASSERT_EQ(list.View().GetRowCount(), 2);
    list.View().SelectRow(0); // the newest: 22.50
    QApplication::clipboard()->clear();

    PopupMenu* menu = app.GetMenuBar()->GetPopupMenu(250);
    ASSERT_NE(menu, nullptr);
    menu->Select(2);
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_NE(copied.find("22.50"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("11.25"), std::string::npos) << copied;

    menu->Select(4);
    EXPECT_EQ(list.View().GetRowCount(), 0);
}

// Four ports that do not exist, or a first one that is no terminal: the check of COM1 after the
// search reports it once, and the window starts not connected.
TEST_F(MainWindow, WithoutAnInstrumentItStartsNotConnected) {
    for (bool plainFile : {false, true}) {
        SCOPED_TRACE(plainFile ? "COM1 is a plain file" : "no port exists");
        if (plainFile)
            WriteFile(PortPath(0), "");
        responder.ClearBoxes();
        Open();
        ExpectNotConnected();
        ASSERT_EQ(responder.Boxes().size(), 1u);
        EXPECT_NE(responder.Boxes()[0].text.find("COM1"), std::string::npos)
            << responder.Boxes()[0].text;
        Close();
    }
}

// The start-up search that finds nothing offers the guided setup in a Yes/No box over the
// window, once; No is stored, and the next start does not ask again.
TEST_F(MainWindow, NothingFoundAtStartOffersTheGuidedSetupUntilDeclined) {
    Set("OfferGuidedSetup", "");
    responder.QueueAnswer(RET_OK); // the box about COM1
    responder.QueueAnswer(RET_NO);
    Open();
    ASSERT_TRUE(DispatchUntil([this] { return responder.Boxes().size() >= 2; }, 5000))
        << "no offer after the box about COM1";
    Settle();
    const BoxRecord& offer = responder.Boxes()[1];
    EXPECT_EQ(offer.kind, BoxKind::Query);
    EXPECT_EQ(offer.style, WB_YES_NO_DEF_YES);
    EXPECT_EQ(offer.parent, window.get());
    EXPECT_NE(offer.text.find("COM1 to COM4"), std::string::npos) << offer.text;
    EXPECT_EQ(window->Shown().messageText, "No instrument found on COM1 to COM4");
    EXPECT_EQ(session->guidedSetups, 0);
    EXPECT_EQ(ReadProgramSetting("Settings", "OfferGuidedSetup"), "0");
    ExpectNotConnected();
    Close();

    responder.ClearBoxes();
    Open();
    EXPECT_FALSE(DispatchUntil([this] { return responder.Boxes().size() >= 2; }, 1000))
        << responder.Boxes().back().text;
    EXPECT_EQ(responder.Boxes().size(), 1u) << "the box about COM1 only";
}

// A termination signal closes the open box as the program ends: that is no answer to keep.
TEST_F(MainWindow, AnOfferClosedByTheEndOfTheProgramIsNotTakenForNo) {
    class Ending : public ScriptedResponder {
    public:
        short AnswerBox(const BoxRecord& box) override {
            ScriptedResponder::AnswerBox(box);
            if (box.kind != BoxKind::Query)
                return RET_OK;
            CloseGuiCalls(); // as the signal handler does before it closes the boxes
            return RET_NO;
        }
    } ending;
    Set("OfferGuidedSetup", "");
    Open();
    ASSERT_TRUE(DispatchUntil([&ending] { return ending.Boxes().size() >= 2; }, 5000));
    EXPECT_EQ(ReadProgramSetting("Settings", "OfferGuidedSetup"), "");
}

// Yes runs the guided setup as button 3 does: here its port dialog, cancelled.
TEST_F(MainWindow, YesToTheOfferRunsTheGuidedSetup) {
    Set("OfferGuidedSetup", "");
    Open(); // the responder confirms every box
    ASSERT_TRUE(DispatchUntil([this] { return session->guidedSetups > 0; }, 5000));
    Settle();
    EXPECT_EQ(session->guidedSetups, 1);
    EXPECT_EQ(session->calls, std::vector<std::string>{"PortSetup"});
    EXPECT_EQ(ReadProgramSetting("Settings", "OfferGuidedSetup"), "") << "only No is stored";
}

// Escape or button 1 during the start-up search (a silent COM1): the status bar says that the
// search was stopped, and nothing is offered.
TEST_F(MainWindow, AStoppedSearchSaysSoAndOffersNothing) {
    Set("OfferGuidedSetup", "");
    PtyPeer silent(PortPath(0));
    OpenWithoutWaiting();
    ASSERT_TRUE(DispatchUntil([&silent] { return !silent.Lines().empty(); }, 10000))
        << "the search sent nothing to COM1";
    session->Cancel();
    Settle();
    ExpectNotConnected();
    EXPECT_EQ(window->Shown().messageText,
              "The search for the instrument was stopped. Not connected: button 1 connects.");
    EXPECT_FALSE(DispatchUntil([this] { return !responder.Boxes().empty(); }, 1000))
        << responder.Boxes().front().text;
    EXPECT_EQ(session->guidedSetups, 0);
}

TEST_F(MainWindow, PrintoutClassesNameThemselvesAndOfferNoSettingsOrCalibration) {
    struct Case {
        const char* deviceClass;
        const char* bitrate;
        const char* stopbits;
        const char* name;
        unsigned long rate;
        int stopBits;
    };
    const Case cases[] = {
        {"1", "0", "0", "Q550", 1200, 1}, {"2", "0", "0", "Q550 old", 1200, 1},
        {"3", "0", "0", "Q33x", 1200, 1}, {"4", "0", "0", "Series 7700", 1200, 1},
        {"6", "3", "1", "", 2400, 2},     {"9", "0", "0", "", 19200, 1},
        {"6", "7", "0", "", 9600, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("class ") + c.deviceClass + ", bit rate " + c.bitrate);
        Set("DeviceClass", c.deviceClass);
        Set("Bitrate", c.bitrate);
        Set("Stopbits", c.stopbits);
        Set("Port", "1");
        PtyPeer peer(PortPath(1));
        Open();
        WindowState s = Now();
        EXPECT_TRUE(window->IsConnected());
        EXPECT_EQ(s.title, ShortTitle + " - " + c.name);
        EXPECT_TRUE(s.timer);
        EXPECT_TRUE(s.connectButton && s.guidedSetupButton);
        EXPECT_FALSE(s.calibrateButton);
        EXPECT_FALSE(s.generalItem);
        EXPECT_TRUE(s.outputItem && s.portItem);
        EXPECT_EQ(s.mode, "");
        EXPECT_EQ(s.conditions, "");
        EXPECT_EQ(peer.Settings().rate, c.rate);
        EXPECT_EQ(peer.Settings().stopBits, c.stopBits);
        Close();
    }
}

// An instrument with old firmware asks the operator to switch its report on while it is being
// identified, that is while the window connects.
TEST_F(MainWindow, WhileConnectingNothingElseCanBeStarted) {
    class Snapshot : public ScriptedResponder {
    public:
        explicit Snapshot(std::function<void()> take) : take(std::move(take)) {}
        short AnswerBox(const BoxRecord& box) override {
            take();
            return ScriptedResponder::AnswerBox(box);
        }
        std::function<void()> take;
    };
    std::vector<WindowState> seen;
    Snapshot snapshot([this, &seen] {
        if (window)
            seen.push_back(Now());
    });
    Set("Port", "0");
    Sim(0, {"--version", "300"});
    Open();
    ASSERT_TRUE(window->IsConnected());
    Run(SessionCommand::ToggleConnection);
    snapshot.ClearBoxes();
    Run(SessionCommand::ToggleConnection);
    ASSERT_TRUE(window->IsConnected());
    ASSERT_FALSE(seen.empty()) << "the report switch was not asked for";
    const WindowState& s = seen.back();
    EXPECT_FALSE(s.timer);
    EXPECT_FALSE(s.connectButton || s.calibrateButton || s.guidedSetupButton);
    EXPECT_FALSE(s.portItem);
    EXPECT_FALSE(s.generalItem || s.outputItem) << "as before: not connected";
    EXPECT_EQ(s.title, ShortTitle);
}

TEST_F(MainWindow, ToggleDisconnectsAndReconnectsAndAsksForThePortWhenItMust) {
    Sim(0, {});
    Set("Port", "0");
    Open();
    ASSERT_TRUE(window->IsConnected());
    EXPECT_FALSE(session->Functions().Entries().empty());
    Run(SessionCommand::ToggleConnection);
    ExpectNotConnected();
    EXPECT_TRUE(session->Functions().Entries().empty());
    Run(SessionCommand::ToggleConnection);
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(session->portSetups, 0) << "a serial instrument that answered needs no port dialog";

    sims.clear();
    Run(SessionCommand::ToggleConnection);
    Run(SessionCommand::ToggleConnection);
    ExpectNotConnected();
    EXPECT_EQ(session->portSetups, 1) << "no instrument on the port: the port dialog";
}

TEST_F(MainWindow, UsbInstrumentConnectsOnToggleAndThenOpensThePortDialog) {
    Set("DeviceClass", "5");
    Open();
    ExpectNotConnected();
    unsetenv("TARVOLIN_ORB_ATTACHED");
    OrbInterface::Initialize(TARVOLIN_STAGE_DIR "/bin");
    Run(SessionCommand::ToggleConnection);
    WindowState s = Now();
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(s.title, ShortTitle + " - orbis");
    EXPECT_TRUE(s.calibrateButton && s.generalItem && s.outputItem && s.timer);
    EXPECT_EQ(s.mode, "Reflection");
    EXPECT_NE(s.conditions, "");
    EXPECT_EQ(session->portSetups, 1);

    // Letting go of the instrument and taking it again, as button 1 does twice.
    Run(SessionCommand::ToggleConnection);
    ExpectNotConnected();
    Run(SessionCommand::ToggleConnection);
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(session->portSetups, 2);
}

// Relative to paper white, the USB instrument needs the paper measured; when the operator cancels
// that, it is reported with the calibration failure.
TEST_F(MainWindow, UsbInstrumentAsksForThePaperWhiteItLacks) {
    Set("DeviceClass", "5");
    unsetenv("TARVOLIN_ORB_ATTACHED");
    WriteProgramSetting("TRXSettings", "WhiteBase", "Pap");
    responder.QueueAnswer(RET_CANCEL);
    responder.QueueAnswer(RET_OK);
    responder.QueueAnswer(RET_CANCEL);
    Open();
    ASSERT_TRUE(window->IsConnected());
    TextSegment texts("MyWorkWindow");
    const std::vector<std::string> report{texts[20], texts[30]};
    std::vector<std::string> seen = responder.Texts();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 2), report);
    EXPECT_FALSE(session->Access()->IsPaperDefined());
    EXPECT_EQ(responder.Boxes()[1].kind, BoxKind::Error);
}

TEST_F(MainWindow, LumettaOnItsScanningTableNamesBoth) {
    Set("Port", "0");
    Sim(0, {"--class", "2", "--name", "Lumetta", "--table"});
    Open();
    ASSERT_TRUE(window->IsConnected());
    EXPECT_EQ(window->GetText(), ShortTitle + " - Lumetta+Scan");
}

TEST_F(MainWindow, GuidedSetupGoesOnOnlyAfterEachConfirmedStep) {
    struct Case {
        const char* deviceClass;
        bool general, output;
        std::vector<std::string> calls;
    };
    using Calls = std::vector<std::string>;
    const Case cases[] = {
        {"0", true, true, Calls{"GeneralSettings", "OutputSetup", "Calibrate"}},
        {"0", true, false, Calls{"GeneralSettings", "OutputSetup"}},
        {"0", false, true, Calls{"GeneralSettings"}},
        {"3", true, true, Calls{"PortSetup"}},
    };
    Set("Port", "0");
    Sim(0, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceClass);
        Set("DeviceClass", c.deviceClass);
        Open();
        session->guided = true;
        session->generalConfirmed = c.general;
        session->outputConfirmed = c.output;
        Run(SessionCommand::GuidedSetup);
        EXPECT_EQ(session->calls, c.calls);
        Close();
    }
    // Not connected: the port dialog until the operator cancels it.
    sims.clear();
    Set("DeviceClass", "0");
    Open();
    session->guided = true;
    Run(SessionCommand::GuidedSetup);
    EXPECT_EQ(session->calls, std::vector<std::string>{"PortSetup"});
}

TEST_F(MainWindow, LumettaInEmissionAsksForTheReferenceOnConnectOnly) {
    Set("Mode", "1");
    Set("Port", "0");
    Sim(0, {"--class", "2", "--name", "Lumetta"});
    Open();
    ASSERT_TRUE(window->IsConnected());
    EXPECT_EQ(Now().mode, "Emission");
    TextSegment texts("MyWorkWindow");
    EXPECT_EQ(responder.Texts(), std::vector<std::string>{texts[19]});
    responder.ClearBoxes();
    Run(SessionCommand::ToggleConnection);
    EXPECT_TRUE(responder.Texts().empty());
}

TEST_F(MainWindow, DensitometerMeasuresReflectionOnly) {
    Set("Mode", "2");
    Set("Port", "0");
    Sim(0, {"--class", "1", "--name", "D 19C"});
    Open();
    ASSERT_TRUE(window->IsConnected());
    EXPECT_EQ(ReadProgramSetting("Settings", "Mode"), "0");
    EXPECT_EQ(Now().mode, "Reflection");
}

// The boxes of the window itself (its questions and the success or failure box, each with the
// window as parent) that one calibration shows, by text index; the instrument side's own
// messages come in between. A cancel is not a failure: it gets the information box of the
// session's messages (Cancelled below), never the error box 30.
TEST_F(MainWindow, CalibrationAsksAndReportsByModeAndWhiteBase) {
    // The session's message, told apart from the window's own text indices.
    constexpr unsigned long Cancelled = 1000 + SessionTexts::CalibrationCancelled;
    struct Case {
        const char* name;
        std::vector<std::string> sim;
        const char* mode;
        int whiteBase;
        std::vector<short> answers;
        std::vector<unsigned long> boxes;
    };
    using Args = std::vector<std::string>;
    const Case cases[] = {
        {"reflection, absolute", Args{}, "0", 1, {RET_OK}, {19, 27}},
        {"reflection, absolute, cancelled", Args{}, "0", 1, {RET_CANCEL}, {19, Cancelled}},
        {"reflection, paper white", Args{}, "0", 0, {RET_OK}, {20, 27}},
        {"transmission", Args{}, "2", 1, {}, {27}},
        {"transmission, white fails", Args{"--white-status", "5"}, "2", 1, {}, {30}},
        {"emission", Args{"--class", "2", "--name", "Lumetta"}, "1", 1, {RET_OK}, {19, 27}},
        {"emission, cancelled",
         Args{"--class", "2", "--name", "Lumetta"},
         "1",
         1,
         {RET_CANCEL},
         {19, Cancelled}},
        {"unknown mode", Args{}, "7", 1, {}, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("Port", "0");
        Set("Mode", "0");
        Sim(0, c.sim);
        Open();
        ASSERT_TRUE(window->IsConnected());
        Set("Mode", c.mode);
        TrxSet stored(app.Context().ProgramSettings(), 0x10);
        MeasurementConditions conditions;
        stored.GetConditions(conditions);
        conditions.whiteBase = c.whiteBase;
        stored.SetConditions(conditions);
        ASSERT_TRUE(stored.Save());
        responder.ClearBoxes();
        for (short answer : c.answers)
            responder.QueueAnswer(answer);
        Run(SessionCommand::Calibrate);
        TextSegment texts("MyWorkWindow");
        std::vector<unsigned long> ours;
        for (const BoxRecord& box : responder.Boxes())
            for (unsigned long i : {19ul, 20ul, 27ul, 30ul})
                if (box.parent == window.get() && box.text == texts[i])
                    ours.push_back(i);
        for (const BoxRecord& box : responder.Boxes())
            if (box.parent == window.get() && box.kind == BoxKind::Info &&
                box.text == TextSegment(SessionTexts::Group)[SessionTexts::CalibrationCancelled])
                ours.push_back(Cancelled);
        EXPECT_EQ(ours, c.boxes);
        Close();
        sims.clear();
    }
}

TEST_F(MainWindow, AddNamesIsWrittenBackAsRead) {
    for (const char* stored : {"", "1", "0"}) {
        SCOPED_TRACE(stored);
        Set("AddNames", stored);
        Open();
        Close();
        EXPECT_EQ(ReadProgramSetting("Settings", "AddNames"), *stored ? stored : "0");
    }
}

TEST_F(MainWindow, StatusBarFollowsTheWidth) {
    Open();
    window->SetOutputSizePixel(500, 130);
    for (int i = 0; i < 5; ++i)
        Application::Reschedule();
    StatusBar& bar = window->GetStatusBar();
    EXPECT_EQ(bar.GetItemWidth(MyWorkWindow::ModeField), 100);
    EXPECT_EQ(bar.GetItemWidth(MyWorkWindow::ConditionsField), 150);
    EXPECT_EQ(bar.GetItemWidth(MyWorkWindow::RestField), 220);
    EXPECT_EQ(bar.GetWidth(), 500);
    int width = 0;
    int height = 0;
    window->GetOutputSizePixel(width, height);
    EXPECT_EQ(bar.GetY() + bar.GetHeight(), height);
    // The fields are framed to the window's right edge, without a gap.
    int right = 0;
    for (const QLabel* field : bar.Widget()->findChildren<QLabel*>())
        right = std::max(right, field->geometry().right() + 1);
    EXPECT_EQ(right, 500);
}

} // namespace

namespace {

// The output setup edits the list the measurement cycle walks; the choice outlives a reconnect.
TEST_F(MainWindow, OutputSetupEditsTheFunctionListThatOutlivesAReconnect) {
    Sim(0, {});
    Set("Port", "0");
    Open();
    ASSERT_TRUE(window->IsConnected());
    responder.QueueDialog([](ModalDialog& dialog) {
        auto& setup = static_cast<::Setup&>(dialog);
        setup.multiListBox2.SelectEntryPos(setup.multiListBox2.GetEntryPos("CIE Lab"));
        setup.pushButton1.UserClick();
        setup.listBox4.UserSelect(OutputSeparator::Tab);
        return short{1};
    });
    Run(SessionCommand::OutputSetup);
    EXPECT_TRUE(session->outputSetupConfirmed);
    FunctionEntry* first = session->Functions().FindAtPosition(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "CIE Lab");
    EXPECT_EQ(window->GetItemSeparator().GetCode(), OutputSeparator::Tab);
    EXPECT_EQ(ReadProgramSetting("Settings", "ItemSeparator"), "5");

    Run(SessionCommand::ToggleConnection);
    EXPECT_EQ(ReadProgramSetting("Functions", "CIE Lab"), "1");
    Run(SessionCommand::ToggleConnection);
    ASSERT_TRUE(window->IsConnected());
    first = session->Functions().FindAtPosition(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "CIE Lab");
}

// Button 1 while the timer runs: the disconnect stops the timer, and a tick that was due then
// does not start it again.
TEST_F(MainWindow, PollPostedBeforeADisconnectDoesNotRestartTheTimer) {
    Sim(0, {});
    Set("Port", "0");
    Open();
    ASSERT_TRUE(window->IsConnected());
    app.PostUserEvent(UserEvents::ConnectOrDisconnect);
    WaitMilliseconds(1500); // past the poll interval
    Settle();
    ExpectNotConnected();
    EXPECT_TRUE(responder.Texts().empty()) << responder.Texts().front();
}

} // namespace
