#include "app/MyApp.h"

#include "app/Boxes.h"
#include "app/CommandLine.h"
#include "app/KeyboardNotice.h"
#include "app/MyWorkWindow.h"
#include "platform/SettingsKeys.h"
#include "app/SettingsWriteReport.h"
#include "app/UserEvents.h"
#include "platform/Config.h"
#include "platform/DeviceLock.h"
#include "platform/Menu.h"
#include "text/Text.h"
#include "ui/Logo.h"

MyApp::MyApp() = default;
MyApp::~MyApp() = default;

std::string MyApp::GetSettingsFileName() {
    return settingsFileName.empty() ? KORVATApp::GetSettingsFileName() : settingsFileName;
}

void MyApp::Main(int argc, char** argv) {
    SetAppName(GetProductName());
    Wait(true);
    const MainArguments args = ScanMainArguments(argc, argv);
    settingsFileName = args.settingsFile;
    if (args.developmentVersion) {
        MyInfoBox box(nullptr, "Entwicklungsversion");
        box.Execute();
    }

    InitFramework(argc, argv, "TRVL");
    for (const char* group : {"Device", "TRXLib", "TRVL", "KORVAT", "TRXSTR", "FRBSTR"})
        LoadTextGroup(group);
    CloseStartupLogo();
    SettingsWriteReportTextsLoaded();

    BuildMenus();
    mainWindow = new MyWorkWindow;
    commands = mainWindow;
    // Where typed values cannot reach every application, the operator learns it at once.
    if (mainWindow->IsConnected())
        TellKeyboardLimitationOnce(mainWindow);

    Wait(false);
    Execute();

    commands = nullptr;
    delete mainWindow;
    mainWindow = nullptr;
    DestroyMenus();
    DestroyDeviceAccess();
    ExitFramework();
}

void MyApp::BuildMenus() {
    TextSegment appTexts("MyApp");
    TextSegment barTexts("SharedMenuBar");
    TextSegment settingsTexts("SharedSettingsMenu");

    menuBar = std::make_unique<MenuBar>();
    fileMenu = std::make_unique<PopupMenu>();
    settingsMenu = std::make_unique<PopupMenu>();
    helpMenu = std::make_unique<PopupMenu>();

    menuBar->InsertItem(100, barTexts[0]);
    menuBar->InsertItem(200, barTexts[2]);
    menuBar->InsertItem(300, barTexts[4], MIB_HELP);
    fileMenu->InsertItem(2, appTexts[3]);
    settingsMenu->InsertItem(1, settingsTexts[0]);
    settingsMenu->InsertItem(2, settingsTexts[1]);
    settingsMenu->InsertItem(3, settingsTexts[2]);
    helpMenu->InsertItem(1, appTexts[5], MIB_ABOUT);
    menuBar->SetPopupMenu(100, fileMenu.get());
    menuBar->SetPopupMenu(200, settingsMenu.get());
    menuBar->SetPopupMenu(300, helpMenu.get());
    SetAppMenu(menuBar.get());

    fileMenu->SetSelectHdl([this](Menu* menu) { MenuQuitSelect(menu); });
    settingsMenu->SetSelectHdl([this](Menu* menu) { MenuSettingsSelect(menu); });
    helpMenu->SetSelectHdl([this](Menu* menu) { MenuHelpSelect(menu); });
}

void MyApp::DestroyMenus() {
    SetAppMenu(nullptr);
    menuBar.reset();
    fileMenu.reset();
    settingsMenu.reset();
    helpMenu.reset();
}

void MyApp::MenuQuitSelect(Menu* menu) {
    if (commands)
        commands->StopMeasurementTimer();
    if (menu->GetCurItemId() == 2)
        Quit();
    if (commands)
        commands->StartMeasurementTimer();
}

void MyApp::MenuSettingsSelect(Menu* menu) {
    if (commands)
        commands->StopMeasurementTimer();
    switch (menu->GetCurItemId()) {
    case 1:
        PostUserEvent(UserEvents::GeneralSettings);
        break;
    case 2:
        PostUserEvent(UserEvents::OutputSetup);
        break;
    case 3:
        PostUserEvent(UserEvents::PortSetup);
        break;
    default:
        break;
    }
    Wait(true);
    if (commands && commands->IsConnected())
        commands->StartMeasurementTimer();
}

void MyApp::MenuHelpSelect(Menu*) {
    Logo about(GetAppWindow(), "");
    about.SetText(GetProductName() + " " + GetVersionText());
    about.Execute();
}

void MyApp::UserEvent(unsigned long event, void*) {
    if (event == UserEvents::MeasurementCycle) {
        // The cycle checks the device lock itself.
        if (commands)
            commands->MeasurementCycle();
        return;
    }
    if (IsCommandBusy()) {
        // Dropped, not queued; the poster's wait cursor goes off with it.
        Wait(false);
        return;
    }
    if (IsDeviceLocked()) {
        PostUserEvent(event);
        return;
    }
    DeviceLock lock;
    Wait(false);
    SetCommandBusy(true);
    if (commands) {
        switch (event) {
        case UserEvents::Calibration:
            commands->Calibrate();
            break;
        case UserEvents::PortSetup:
            commands->PortSetup();
            break;
        case UserEvents::GeneralSettings:
            commands->GeneralSettings();
            break;
        case UserEvents::OutputSetup:
            commands->OutputSetup();
            break;
        case UserEvents::GuidedSetup:
            commands->GuidedSetup();
            break;
        case UserEvents::ConnectOrDisconnect:
            commands->ToggleConnection(static_cast<int>(TextToLong(
                ReadSettingDefault(SettingsKeys::Settings, SettingsKeys::DeviceClass, "0"))));
            break;
        default:
            break;
        }
    }
    SetCommandBusy(false);
}
