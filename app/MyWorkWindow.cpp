// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MyWorkWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Boxes.h"
#include "app/JournalRecord.h"
#include "app/KORVATApp.h"
#include "app/MeasurementDesk.h"
#include "app/UserEvents.h"
#include "instrument/SerialPort.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/GuiThread.h"
#include "platform/KeyShortcut.h"
#include "platform/Keyboard.h"
#include "platform/Menu.h"
#include "platform/ProgramSettings.h"
#include "platform/SettingsKeys.h"
#include "session/FirstUseTexts.h"
#include "session/InstrumentSession.h"
#include "session/Measurement.h"
#include "session/SessionTexts.h"
#include "session/WorkWindowTexts.h"
#include "text/Text.h"
#include "ui/KVBitmapButtonBar.h"
#include "ui/KVBitmapButtonImages.h"
#include "ui/Setup.h"
#include "ui/SetupCOM.h"
#include "ui/TarvolinGeneralSettings.h"

namespace {

// The settings menu of the menu bar and its items.
constexpr unsigned short SettingsMenu = 200;
constexpr unsigned short GeneralSettingsItem = 1;
constexpr unsigned short OutputSetupItem = 2;
constexpr unsigned short PortSetupItem = 3;

constexpr int OutputWidth = 640;
// Without the message line, which adds its own height.
constexpr int OutputHeight = 330;
// The measurement list starts under the button bar.
constexpr int ListTop = 110;
constexpr int StatusBarHeight = 20;
// Fields 1 and 2 are at least this wide, wider where their text needs it; the last field
// leaves a gap at the right.
constexpr int ModeFieldWidth = 100;
constexpr int ConditionsFieldWidth = 150;
constexpr int RestFieldGap = 30;
// A message of up to two lines keeps the list where it is.
constexpr int MessageLines = 2;

} // namespace

MyWorkWindow::MyWorkWindow(const std::string& journalFile)
    : statusBar(std::make_unique<StatusBar>(this)),
      messageLine(std::make_unique<StatusBar>(this, true)),
      buttonBar(std::make_unique<KVBitmapButtonBar>(this, Point(10, 10), Size(90, 90), true)),
      itemSeparator("ItemSeparator", true), functionSeparator("FunctionSeparator", true),
      blockSeparator("BlockSeparator", true) {
    messageLine->InsertItem(MessageField, OutputWidth);
    SetOutputSizePixel(OutputWidth, OutputHeight + MessageLineHeight(OutputWidth));
    SetIcon(LoadImageFile("tarvolin-icon.bmp"));
    SetText(BaseTitle());

    statusBar->Show();
    statusBar->InsertItem(ModeField, ModeFieldWidth);
    statusBar->InsertItem(ConditionsField, ConditionsFieldWidth);
    statusBar->InsertItem(RestField, 100);
    messageLine->Show();
    LayoutStatusBar();
    // A longer mode or conditions text widens its field; a longer message takes more lines.
    statusBar->SetTextHdl([this](unsigned short) { LayoutStatusBar(); });
    messageLine->SetTextHdl([this](unsigned short) {
        int width = 0, height = 0;
        GetOutputSizePixel(width, height);
        if (MessageLineHeight(width) != messageLineHeight)
            Resize();
    });

    CreateButtons();
    EnableButton(ConnectButton, false);
    EnableButton(CalibrateButton, false);
    // The settings items wait for the session's first state, as the buttons do.
    UpdateSettingsMenu();
    desk = std::make_unique<MeasurementDesk>(
        this, Separators{itemSeparator, functionSeparator, blockSeparator}, *messageLine,
        MessageField);
    Resize();
    // Shown before the first connect, so that the window paints while ports are searched.
    Show();
    const Config* settings = GetProgramSettingsConfig();
    const std::string settingsFile = settings ? settings->GetPathName() : std::string();
    desk->OpenJournal(journalFile, settingsFile, ApplicationContext::Current().ProgramFile());

    // Escape stops a search or a connect, as button 1 does while it runs.
    OnEscapeKey(*this, [this] {
        if (session && session->State().connecting)
            session->Cancel();
    });

    TextSegment separatorNames(WorkWindowTexts::SeparatorGroup);
    for (unsigned long i = 0; i < SeparatorSetting::CodeCount; ++i)
        separatorChoices.push_back(std::make_unique<SeparatorSetting>(separatorNames[i], false));
}

MyWorkWindow::~MyWorkWindow() = default;

void MyWorkWindow::Attach(InstrumentSession* attached) {
    session = attached;
}

std::string MyWorkWindow::BaseTitle() const {
    return KORVATApp::GetProductName() + " " + KORVATApp::GetVersionText();
}

void MyWorkWindow::CreateButtons() {
    TextSegment texts(WorkWindowTexts::Group);
    Application* app = Application::Get();
    struct ButtonRow {
        unsigned long kind;
        unsigned short image;
        unsigned long tooltip;
        unsigned long event;
    };
    const ButtonRow rows[] = {
        {GuidedSetupButton, ImageResource::GuidedSetup, WorkWindowTexts::GuidedSetupTip,
         UserEvents::GuidedSetup},
        {ConnectButton, ImageResource::DisconnectedDevice, WorkWindowTexts::ConnectTip,
         UserEvents::ConnectOrDisconnect},
        {CalibrateButton, ImageResource::Calibration, WorkWindowTexts::CalibrateTip,
         UserEvents::Calibration},
    };
    for (const ButtonRow& row : rows) {
        const unsigned long event = row.event;
        KVBitmapButton* button = buttonBar->AddButton(
            [app, event] {
                app->PostUserEvent(event);
                app->Wait(true);
            },
            LoadImage(row.image, GetBackgroundColor()), row.kind);
        button->SetBalloonText(texts[row.tooltip]);
    }
}

KVBitmapButton* MyWorkWindow::FindButton(unsigned long kind) const {
    return buttonBar->FindButton(kind);
}

void MyWorkWindow::EnableButton(unsigned long kind, bool enable) {
    if (KVBitmapButton* button = FindButton(kind)) {
        if (enable)
            button->EnableButton();
        else
            button->DisableButton();
    }
}

void MyWorkWindow::ShowConnectionImage(bool isConnected) {
    if (KVBitmapButton* button = FindButton(ConnectButton))
        button->SetImage(LoadImage(isConnected ? ImageResource::ConnectedDevice
                                               : ImageResource::DisconnectedDevice,
                                   GetBackgroundColor()));
}

int MyWorkWindow::MessageLineHeight(int width) const {
    const int lines = MessageLines * messageLine->GetTextHeight() + 6;
    return std::max(lines, messageLine->GetItemFittingHeight(MessageField, width));
}

void MyWorkWindow::LayoutStatusBar() {
    if (!statusBar || !messageLine)
        return;
    int width = 0;
    int height = 0;
    GetOutputSizePixel(width, height);
    statusBar->SetPosSizePixel(0, height - StatusBarHeight, width, StatusBarHeight);
    const int mode = std::max(ModeFieldWidth, statusBar->GetItemFittingWidth(ModeField));
    const int conditions =
        std::max(ConditionsFieldWidth, statusBar->GetItemFittingWidth(ConditionsField));
    statusBar->SetItemWidth(ModeField, mode);
    statusBar->SetItemWidth(ConditionsField, conditions);
    statusBar->SetItemWidth(RestField, width - mode - conditions - RestFieldGap);
    messageLineHeight = MessageLineHeight(width);
    messageLine->SetPosSizePixel(0, height - StatusBarHeight - messageLineHeight, width,
                                 messageLineHeight);
}

void MyWorkWindow::Resize() {
    LayoutStatusBar();
    if (desk) {
        int width = 0, height = 0;
        GetOutputSizePixel(width, height);
        desk->Layout(0, ListTop, width, height - StatusBarHeight - messageLineHeight - ListTop);
    }
}

void MyWorkWindow::ShowState(const SessionState& state) {
    const bool settled = !state.connecting;
    // A new picture enables the button, so it comes first; it changes when a connect ends.
    if (settled && (!imageShown || state.connected != shown.connected)) {
        ShowConnectionImage(state.connected);
        imageShown = true;
    }
    shown = state;
    EnableButton(ConnectButton, state.connectButton);
    EnableButton(CalibrateButton, state.calibrateButton);
    EnableButton(GuidedSetupButton, state.guidedSetupButton);
    UpdateSettingsMenu();
    statusBar->SetItemText(ModeField, state.modeText);
    statusBar->SetItemText(ConditionsField, state.conditionsText);
    messageLine->SetItemText(MessageField, state.messageText);
    // The end-to-end tests read what the status bar says from standard error.
    if (state.messageText != loggedMessage && std::getenv("TARVOLIN_LOG_STATUS")) {
        loggedMessage = state.messageText;
        std::fprintf(stderr, "status: %s\n", loggedMessage.c_str());
    }
    if (settled)
        SetText(state.connected ? BaseTitle() + " - " + state.deviceName : BaseTitle());
    if (state.connected && firstConnected) {
        auto once = std::move(firstConnected);
        firstConnected = nullptr;
        once();
    }
    // Asked after this state is shown, so the session and the typing go on while it is open.
    if (settled && state.nothingFoundAtStart && !guidedSetupOffered) {
        guidedSetupOffered = true;
        PostToGuiThread([this] { OfferGuidedSetup(); });
    }
}

void MyWorkWindow::OfferGuidedSetup() {
    if (ReadProgramSetting(SettingsKeys::Settings, SettingsKeys::OfferGuidedSetup) == "0")
        return;
    const std::string question =
        FillIn(TextSegment(FirstUseTexts::Group)[FirstUseTexts::OfferGuidedSetup],
               {PortName(0), PortName(SerialPort::PortCount() - 1)});
    MyQueryBox box(this, WB_YES_NO_DEF_YES, question);
    if (box.Execute() == RET_YES) {
        // As button 3 does.
        if (Application* app = Application::Get()) {
            app->PostUserEvent(UserEvents::GuidedSetup);
            app->Wait(true);
        }
        return;
    }
    // A box that the end of the program closed (a logout) was not declined.
    if (!GuiCallsClosed())
        WriteProgramSetting(SettingsKeys::Settings, SettingsKeys::OfferGuidedSetup, "0");
}

void MyWorkWindow::UpdateSettingsMenu() {
    Application* app = Application::Get();
    MenuBar* bar = app ? app->GetAppMenu() : nullptr;
    PopupMenu* menu = bar ? bar->GetPopupMenu(SettingsMenu) : nullptr;
    if (!menu)
        return;
    menu->EnableItem(OutputSetupItem, shown.outputItem);
    menu->EnableItem(GeneralSettingsItem, shown.generalItem);
    menu->EnableItem(PortSetupItem, shown.portItem);
}

bool MyWorkWindow::PortSetup(bool connected, PortChange& change) {
    // The dialog asks for the reconnect as it closes; the session makes it afterwards.
    struct Recorder : PortConnection {
        explicit Recorder(PortChange& change) : change(change) {}
        void Disconnect(int deviceClass) override { change.previousClass = deviceClass; }
        void Connect(int port, bool, int deviceClass) override {
            change.requested = true;
            change.port = port;
            change.deviceClass = deviceClass;
        }
        PortChange& change;
    } recorder(change);
    SetupCOM dialog(this);
    return dialog.Run(connected, recorder);
}

bool MyWorkWindow::GeneralSettings(const InstrumentFacts& facts, bool& restart) {
    TarvolinGeneralSettings dialog(this, facts.lumetta, facts.densitometer, facts.usb);
    return dialog.Run(restart);
}

bool MyWorkWindow::OutputSetup(FunctionCatalogue& functions) {
    Setup dialog(this);
    return dialog.Run(functions, separatorChoices, itemSeparator, functionSeparator,
                      blockSeparator);
}

bool MyWorkWindow::TypeMeasurement(const Measurement& measurement) {
    // Journaled before the first key, then typed whole as far as the focus allows; what waits
    // for the focus is the queue's, so the session goes on fetching.
    desk->Type(JournalRecordOf(measurement, {itemSeparator, functionSeparator, blockSeparator}),
               true);
    return true;
}

bool MyWorkWindow::TypePrintout(const OutputSteps& steps) {
    desk->Type(JournalRecordOfPrintout(steps, shown.deviceName,
                                       {itemSeparator, functionSeparator, blockSeparator}),
               false);
    return true;
}

void MyWorkWindow::Quit() {
    if (Application* app = Application::Get())
        app->Quit();
}
