// The main window against trxsim, a scripted serial peer and the simulated USB instrument:
// connect, disconnect, the state that follows, the mode, the conditions and the calibration.

#include "orbinterface/OrbInterface.h"
#include "platform/ProgramSettings.h"
#include "tests/app/WorkWindowFixture.h"
#include "text/Text.h"
#include "ui/KVBitmapButtonImages.h"
#include "ui/Setup.h"

#include <cstdlib>
#include <gtest/gtest.h>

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

TEST_F(MainWindow, WithoutAnInstrumentItStartsNotConnected) {
    Open();
    ExpectNotConnected();
}

TEST_F(MainWindow, PrintoutClassNamesItselfAndOffersNoSettingsOrCalibration) {
    Set("DeviceClass", "3");
    Set("Port", "1");
    PtyPeer peer(PortPath(1));
    Open();
    WindowState s = Now();
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(s.title, ShortTitle + " - Q33x");
    EXPECT_TRUE(s.timer);
    EXPECT_TRUE(s.connectButton && s.guidedSetupButton);
    EXPECT_FALSE(s.calibrateButton);
    EXPECT_FALSE(s.generalItem);
    EXPECT_TRUE(s.outputItem && s.portItem);
    EXPECT_EQ(s.mode, "");
    EXPECT_EQ(s.conditions, "");
    EXPECT_EQ(peer.Settings().rate, 1200u);
}

TEST_F(MainWindow, ToggleDisconnectsAndReconnectsAndAsksForThePortWhenItMust) {
    Sim(0, {});
    Set("Port", "0");
    Open();
    ASSERT_TRUE(window->IsConnected());
    EXPECT_FALSE(window->GetFunctionList().Entries().empty());
    window->ToggleConnection(0);
    ExpectNotConnected();
    EXPECT_TRUE(window->GetFunctionList().Entries().empty());
    window->ToggleConnection(0);
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(window->portSetups, 0) << "a serial instrument that answered needs no port dialog";

    sims.clear();
    window->ToggleConnection(0);
    window->ToggleConnection(0);
    ExpectNotConnected();
    EXPECT_EQ(window->portSetups, 1) << "no instrument on the port: the port dialog";
}

TEST_F(MainWindow, UsbInstrumentConnectsOnToggleAndThenOpensThePortDialog) {
    Set("DeviceClass", "5");
    Open();
    ExpectNotConnected();
    unsetenv("TARVOLIN_ORB_ATTACHED");
    OrbInterface::Initialize(TARVOLIN_STAGE_DIR "/bin");
    window->ToggleConnection(5);
    WindowState s = Now();
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(s.title, ShortTitle + " - orbis");
    EXPECT_TRUE(s.calibrateButton && s.generalItem);
    EXPECT_EQ(window->portSetups, 1);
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
    window->Disconnect(0);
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

TEST_F(MainWindow, TransmissionCalibrationReportsOnce) {
    struct Case {
        const char* whiteStatus;
        BoxKind kind;
        unsigned long text;
    };
    for (const Case& c : {Case{"0", BoxKind::Info, 27}, Case{"5", BoxKind::Error, 30}}) {
        SCOPED_TRACE(c.whiteStatus);
        Set("Port", "0");
        Sim(0, {"--white-status", c.whiteStatus});
        Open();
        ASSERT_TRUE(window->IsConnected());
        Set("Mode", "2");
        responder.ClearBoxes();
        window->Calibrate();
        const std::string expected = TextSegment("MyWorkWindow")[c.text];
        int ours = 0;
        for (const BoxRecord& box : responder.Boxes())
            if (box.text == expected && box.kind == c.kind && box.parent == window.get())
                ++ours;
        EXPECT_EQ(ours, 1);
        window.reset();
        sims.clear();
    }
}

TEST_F(MainWindow, AddNamesIsWrittenBackAsRead) {
    for (const char* stored : {"", "1", "0"}) {
        SCOPED_TRACE(stored);
        Set("AddNames", stored);
        Open();
        window.reset();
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
    EXPECT_TRUE(window->OutputSetup());
    FunctionEntry* first = window->GetFunctionList().FindAtPosition(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "CIE Lab");
    EXPECT_EQ(window->GetItemSeparator().GetCode(), OutputSeparator::Tab);
    EXPECT_EQ(ReadProgramSetting("Settings", "ItemSeparator"), "5");

    window->ToggleConnection(0);
    EXPECT_EQ(ReadProgramSetting("Functions", "CIE Lab"), "1");
    window->ToggleConnection(0);
    ASSERT_TRUE(window->IsConnected());
    first = window->GetFunctionList().FindAtPosition(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "CIE Lab");
}

} // namespace
