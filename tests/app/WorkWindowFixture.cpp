#include "tests/app/WorkWindowFixture.h"

#include "orbinterface/OrbInterface.h"
#include "platform/Menu.h"
#include "platform/ProgramSettings.h"
#include "ui/KVBitmapButton.h"
#include "ui/KVBitmapButtonImages.h"

#include <QImage>
#include <QPixmap>

#include <cstdlib>

namespace {
// trxsim's conditions as the settings store them by default, so that nothing needs asking.
const char* const StoredConditions = "2,1,2,0,2";
} // namespace

MainWindow::MainWindow() {
    unsetenv("TARVOLIN_ORB_INTERFACES");
    setenv("TARVOLIN_ORB_ATTACHED", "0", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
}

MainWindow::~MainWindow() {
    app.SetCommandTarget(nullptr);
    window.reset();
    KORVATApp::DestroyDeviceAccess();
    app.DestroyMenus();
    app.ExitFramework();
    OrbInterface::Close();
    unsetenv("TARVOLIN_ORB_ATTACHED");
}

void MainWindow::Set(const char* key, const std::string& value) {
    WriteProgramSetting("Settings", key, value);
}

void MainWindow::Open() {
    const char* argv[] = {program.c_str(), "-S"};
    app.InitFramework(2, argv, "TRVL");
    for (const char* group : {"Device", "TRXLib", "TRVL", "KORVAT", "TRXSTR", "FRBSTR"})
        app.LoadTextGroup(group);
    app.BuildMenus();
    window = std::make_unique<CountingWindow>();
    app.SetCommandTarget(window.get());
}

void MainWindow::Sim(int port, std::vector<std::string> args) {
    args.insert(args.end(), {"--conditions", StoredConditions});
    sims.push_back(std::make_unique<SimProcess>(PortPath(port), args));
}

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

bool MainWindow::ConnectButtonShows(unsigned short resource) const {
    KVBitmapButton* button = window->FindButton(MyWorkWindow::ConnectButton);
    return button->GetEnabledImage().Pixmap().toImage() ==
           LoadImage(resource, window->GetBackgroundColor()).Pixmap().toImage();
}
