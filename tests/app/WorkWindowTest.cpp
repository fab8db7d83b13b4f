// The main window against trxsim, a scripted serial peer and the simulated USB instrument, in a
// program folder with the staged texts: connect, disconnect, the state that follows, the mode,
// the conditions and the calibration.

#include "app/MyApp.h"
#include "app/MyWorkWindow.h"
#include "orbinterface/OrbInterface.h"
#include "platform/Config.h"
#include "platform/Menu.h"
#include "platform/ProgramSettings.h"
#include "tests/instrument/SerialTestSupport.h"
#include "text/Text.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string ShortTitle = "Korvatek Tarvolin V2.5";
// trxsim's conditions as the settings store them by default, so that nothing needs asking.
const std::string StoredConditions = "2,1,2,0,2";

class TestApp : public MyApp {
public:
    explicit TestApp(std::string ini) : ini(std::move(ini)) {}
    std::string GetSettingsFileName() override { return ini; }

private:
    std::string ini;
};

// A window whose port dialog only counts how often it was asked for.
class CountingWindow : public MyWorkWindow {
public:
    bool PortSetup() override {
        ++portSetups;
        return false;
    }
    int portSetups = 0;
};

// What the state table of the window is made of.
struct State {
    bool timer;
    bool connectButton, calibrateButton, guidedSetupButton;
    bool generalItem, outputItem, portItem;
    std::string mode, conditions, title;
};

class MainWindow : public SerialTest {
protected:
    MainWindow() {
        for (const char* name : {"TARVOLIN_ORB_ATTACHED", "TARVOLIN_ORB_INTERFACES"})
            unsetenv(name);
        setenv("TARVOLIN_ORB_ATTACHED", "0", 1);
        setenv("LANG", "en_US.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
    }
    ~MainWindow() override {
        window.reset();
        KORVATApp::DestroyDeviceAccess();
        app.DestroyMenus();
        app.ExitFramework();
        OrbInterface::Close();
        unsetenv("TARVOLIN_ORB_ATTACHED");
    }

    void Set(const char* key, const std::string& value) {
        WriteProgramSetting("Settings", key, value);
    }
    // Starts up as the program does: framework, texts, menus, then the window.
    void Open() {
        const char* argv[] = {program.c_str(), "-S"};
        app.InitFramework(2, argv, "TRVL");
        for (const char* group : {"Device", "TRXLib", "TRVL", "KORVAT", "TRXSTR", "FRBSTR"})
            app.LoadTextGroup(group);
        app.BuildMenus();
        window = std::make_unique<CountingWindow>();
    }
    void Sim(int port, std::vector<std::string> args) {
        args.insert(args.end(), {"--conditions", StoredConditions});
        sims.push_back(std::make_unique<SimProcess>(PortPath(port), args));
    }

    State Now() const {
        PopupMenu* menu = app.GetMenuBar()->GetPopupMenu(200);
        return {window->IsMeasurementTimerRunning(),
                window->FindButton(MyWorkWindow::ConnectButton)->IsEnabled(),
                window->FindButton(MyWorkWindow::CalibrateButton)->IsEnabled(),
                window->FindButton(MyWorkWindow::GuidedSetupButton)->IsEnabled(),
                menu->IsItemEnabled(1),
                menu->IsItemEnabled(2),
                menu->IsItemEnabled(3),
                window->GetStatusBar().GetItemText(MyWorkWindow::ModeField),
                window->GetStatusBar().GetItemText(MyWorkWindow::ConditionsField),
                window->GetText()};
    }
    void ExpectNotConnected() const {
        State s = Now();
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
    }
    std::vector<std::string> BoxTexts() const { return responder.Texts(); }

    std::string program = std::string(TARVOLIN_STAGE_BIN) + "/Tarvolin";
    TestApp app{dir.File("Tarvolin.ini")};
    std::vector<std::unique_ptr<SimProcess>> sims;
    std::unique_ptr<CountingWindow> window;
};

TEST_F(MainWindow, EmptyPortIsSearchedAndTheFoundPortNotStored) {
    Sim(2, {});
    Open();
    State s = Now();
    EXPECT_TRUE(window->IsConnected());
    EXPECT_EQ(s.title, ShortTitle + " - TRX 62");
    EXPECT_TRUE(s.timer);
    EXPECT_TRUE(s.connectButton && s.calibrateButton && s.guidedSetupButton);
    EXPECT_TRUE(s.generalItem && s.outputItem && s.portItem);
    EXPECT_EQ(s.mode, "Reflection");
    EXPECT_EQ(s.conditions, "Abs D65 2\xB0 DIN Pol");
    EXPECT_EQ(ReadProgramSetting("Settings", "Port"), "");
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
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
    State s = Now();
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
    window->ToggleConnection(0);
    ExpectNotConnected();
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
    OrbInterface::Initialize(TARVOLIN_STAGE_BIN);
    window->ToggleConnection(5);
    State s = Now();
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
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{texts[19]});
    responder.ClearBoxes();
    window->Disconnect(0);
    EXPECT_TRUE(BoxTexts().empty());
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
    EXPECT_EQ(bar.GetY() + bar.GetHeight(), window->GetOutputHeightPixel());
}

} // namespace
