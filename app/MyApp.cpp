// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MyApp.h"

#include <atomic>
#include <cstdlib>

#include "app/Boxes.h"
#include "app/CommandLine.h"
#include "app/KeyboardNotice.h"
#include "app/MeasurementDesk.h"
#include "app/MyWorkWindow.h"
#include "app/SettingsWriteReport.h"
#include "app/UserEvents.h"
#include "journal/Journal.h"
#include "platform/Config.h"
#include "platform/GuiThread.h"
#include "platform/HelpWindow.h"
#include "platform/Menu.h"
#include "platform/TerminationSignals.h"
#include "session/GuiPrompter.h"
#include "session/InstrumentSession.h"
#include "text/Text.h"
#include "ui/Logo.h"
#include "ui/Manual.h"

namespace {
// The toolkit ends the program with exit() when the X server goes away; the static objects must
// not be destroyed under the instrument session's thread, which still runs then.
std::atomic<bool> sessionRunning{false};
void EndAtOnceWhileTheSessionRuns() {
    if (sessionRunning)
        std::_Exit(1);
}
} // namespace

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

    {
        ConfigBurst settingsBurst; // each start-up step replaces the settings file once
        InitFramework(argc, argv, "TRVL");
    }
    for (const char* group : {"Device", "TRXLib", "TRVL", "KORVAT", "TRXSTR", "FRBSTR"})
        LoadTextGroup(group);
    // Only now are the texts there, in the chosen language.
    if (args.developmentVersion)
        ShowDevelopmentVersionBox();
    SettingsWriteReportTextsLoaded();

    BuildMenus();
    AddAboutLibrary("SQLite", JournalDatabaseVersion());
    // A logout, a service manager or Ctrl+C end the program as File > Quit does, also while a
    // dialog or a box is open: it is closed, and the session is answered Cancel from then on.
    HandleTerminationSignals([this](int) {
        if (session)
            session->Cancel();
        CloseGuiCalls();
        CloseModalWindows();
        QuitProgram();
    });
    {
        ConfigBurst settingsBurst;
        mainWindow = new MyWorkWindow(args.journalFile);
    }
    CloseStartupLogoWhenPainted(*mainWindow);
    SetHelpKeyHandler([] { ShowManual(); });
    // Where typed values cannot reach every application, the operator learns it at once.
    mainWindow->OnFirstConnected([this] { TellKeyboardLimitationOnce(mainWindow); });
    WatchKeyboardProblems(mainWindow, [this] {
        return mainWindow && mainWindow->GetDesk().GetQueue().Waiting() > 0;
    });
    {
        // Boxes the session asks for on its thread open here, over the main window.
        GuiPrompter prompter;
        InstrumentSession instrument(*mainWindow, GetProgramDir());
        Context().LendInstrumentLibrary(instrument.Library());
        mainWindow->Attach(&instrument);
        session = &instrument;
        sessionRunning = true;
        std::atexit(EndAtOnceWhileTheSessionRuns);
        instrument.Start();

        Wait(false);
        Execute();

        // The function list is stored and the port let go before the window goes.
        session = nullptr;
        instrument.Shutdown();
        sessionRunning = false;
        Context().LendInstrumentLibrary(nullptr);
    }
    ReleaseTerminationSignals();
    StopWatchingKeyboardProblems();
    SetHelpKeyHandler(nullptr);
    CloseHelpWindow();
    delete mainWindow;
    mainWindow = nullptr;
    DestroyMenus();
    ExitFramework();
}

void MyApp::ShowDevelopmentVersionBox() {
    MyInfoBox box(nullptr, TextSegment("MyApp")[2]);
    box.Execute();
}

void MyApp::BuildMenus() {
    TextSegment appTexts("MyApp");
    TextSegment barTexts("SharedMenuBar");
    TextSegment settingsTexts("SharedSettingsMenu");
    TextSegment listTexts("MeasurementList");

    menuBar = std::make_unique<MenuBar>();
    fileMenu = std::make_unique<PopupMenu>();
    settingsMenu = std::make_unique<PopupMenu>();
    measurementsMenu = std::make_unique<PopupMenu>();
    helpMenu = std::make_unique<PopupMenu>();

    menuBar->InsertItem(100, barTexts[0]);
    menuBar->InsertItem(200, barTexts[2]);
    menuBar->InsertItem(250, listTexts[25]);
    menuBar->InsertItem(300, barTexts[4], MIB_HELP);
    fileMenu->InsertItem(2, appTexts[3]);
    settingsMenu->InsertItem(1, settingsTexts[0]);
    settingsMenu->InsertItem(2, settingsTexts[1]);
    settingsMenu->InsertItem(3, settingsTexts[2]);
    // The list's own commands, as its context menu has them.
    for (unsigned short item = 1; item <= 4; ++item)
        measurementsMenu->InsertItem(item, listTexts[9UL + item]);
    helpMenu->InsertItem(1, appTexts[5], MIB_ABOUT);
    helpMenu->InsertItem(2, TextSegment("HelpWindow")[0]);
    menuBar->SetPopupMenu(100, fileMenu.get());
    menuBar->SetPopupMenu(200, settingsMenu.get());
    menuBar->SetPopupMenu(250, measurementsMenu.get());
    menuBar->SetPopupMenu(300, helpMenu.get());
    SetAppMenu(menuBar.get());

    fileMenu->SetSelectHdl([this](Menu* menu) { MenuQuitSelect(menu); });
    settingsMenu->SetSelectHdl([this](Menu* menu) { MenuSettingsSelect(menu); });
    measurementsMenu->SetSelectHdl([this](Menu* menu) { MenuMeasurementsSelect(menu); });
    helpMenu->SetSelectHdl([this](Menu* menu) { MenuHelpSelect(menu); });
}

void MyApp::DestroyMenus() {
    SetAppMenu(nullptr);
    menuBar.reset();
    fileMenu.reset();
    settingsMenu.reset();
    measurementsMenu.reset();
    helpMenu.reset();
}

void MyApp::MenuQuitSelect(Menu* menu) {
    if (menu->GetCurItemId() == 2)
        QuitProgram();
}

void MyApp::QuitProgram() {
    // A search or a connect that runs stops at once instead of trying the remaining ports.
    if (session)
        session->Cancel();
    Quit();
}

// The commands wait in the session's queue behind what talks to the instrument now.
void MyApp::MenuSettingsSelect(Menu* menu) {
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
}

// Done at once: the list's commands touch the journal and the typing queue, not the instrument.
void MyApp::MenuMeasurementsSelect(Menu* menu) {
    if (!mainWindow)
        return;
    MeasurementList& list = mainWindow->GetDesk().GetList();
    switch (menu->GetCurItemId()) {
    case 1:
        list.TypeAgain();
        break;
    case 2:
        list.Copy();
        break;
    case 3:
        list.Export();
        break;
    case 4:
        list.ClearList();
        break;
    default:
        break;
    }
}

void MyApp::MenuHelpSelect(Menu* menu) {
    if (menu->GetCurItemId() == 2) {
        ShowManual();
        return;
    }
    // The box titles itself and names the version.
    Logo about(GetAppWindow(), "");
    about.Execute();
}

void MyApp::UserEvent(unsigned long event, void*) {
    // The poster's wait cursor goes off when the command is taken or dropped.
    Wait(false);
    if (!session)
        return;
    switch (event) {
    case UserEvents::Calibration:
        session->Request(SessionCommand::Calibrate);
        break;
    case UserEvents::PortSetup:
        session->Request(SessionCommand::PortSetup);
        break;
    case UserEvents::GeneralSettings:
        session->Request(SessionCommand::GeneralSettings);
        break;
    case UserEvents::OutputSetup:
        session->Request(SessionCommand::OutputSetup);
        break;
    case UserEvents::GuidedSetup:
        session->Request(SessionCommand::GuidedSetup);
        break;
    case UserEvents::ConnectOrDisconnect:
        // While a search or a connect runs, button 1 stops it instead.
        if (session->State().connecting)
            session->Cancel();
        else
            session->Request(SessionCommand::ToggleConnection);
        break;
    default:
        break;
    }
}
