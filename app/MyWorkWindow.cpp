#include "app/MyWorkWindow.h"

#include "app/KORVATApp.h"
#include "app/SettingsKeys.h"
#include "app/WorkWindowTexts.h"
#include "instrument/DeviceAccess.h"
#include "instrument/TRXLib.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/DeviceLock.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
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

constexpr int OutputWidth = 420;
constexpr int OutputHeight = 130;
constexpr int StatusBarHeight = 20;
// Fields 1 and 2 together, and the gap the last field leaves at the right.
constexpr int FixedFieldsWidth = 280;

void DestroyLibrary(TRXLib* library) {
    delete library;
}

} // namespace

int MyWorkWindow::ReadSettingsNumber(const char* key) {
    return static_cast<int>(
        TextToLong(KORVATApp::ReadSettingDefault(SettingsKeys::Settings, key, "0")));
}

MyWorkWindow::MyWorkWindow()
    : statusBar(std::make_unique<StatusBar>(this)),
      buttonBar(std::make_unique<KVBitmapButtonBar>(this, Point(10, 10), Size(90, 90), true)),
      itemSeparator("ItemSeparator", true), functionSeparator("FunctionSeparator", true),
      blockSeparator("BlockSeparator", true) {
    measurementTimer.ChangeTimeout(1000);
    SetOutputSizePixel(OutputWidth, OutputHeight);
    SetIcon(LoadImageFile("tarvolin-icon.bmp"));

    auto* library = new TRXLib;
    KORVATApp::SetInstrumentLibrary(library, DestroyLibrary);
    access = new DeviceAccess(library, KORVATApp::GetProgramDir());
    KORVATApp::SetDeviceAccess(access);

    SetText(BaseTitle());

    statusBar->Show();
    statusBar->InsertItem(ModeField, 100);
    statusBar->InsertItem(ConditionsField, 150);
    statusBar->InsertItem(RestField, 100);
    LayoutStatusBar();

    CreateButtons();
    EnableButton(ConnectButton, false);
    EnableButton(CalibrateButton, false);
    // Shown before the first connect, so that the window paints while ports are searched.
    Show();

    connected = false;
    {
        DeviceLock lock;
        addNames = static_cast<unsigned char>(
            TextToLong(KORVATApp::ReadSetting(SettingsKeys::Settings, SettingsKeys::AddNames)));
        const std::string port = KORVATApp::ReadSetting(SettingsKeys::Settings, SettingsKeys::Port);
        Connect(static_cast<int>(TextToLong(port)), port.empty(),
                ReadSettingsNumber(SettingsKeys::DeviceClass));
    }

    TextSegment separatorNames(WorkWindowTexts::SeparatorGroup);
    for (unsigned long i = 0; i < OutputSeparator::CodeCount; ++i)
        separatorChoices.push_back(std::make_unique<OutputSeparator>(separatorNames[i], false));

    measurementTimer.SetTimeoutHdl(
        [](Timer*) { Application::Get()->PostUserEvent(UserEvents::MeasurementCycle); });
    if (connected)
        measurementTimer.Start();
}

// The instrument stays connected: the framework destroys the device access layer and the
// instrument library after this window.
MyWorkWindow::~MyWorkWindow() {
    measurementTimer.Stop();
    StoreFunctionList();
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

void MyWorkWindow::LayoutStatusBar() {
    if (!statusBar)
        return;
    int width = 0;
    int height = 0;
    GetOutputSizePixel(width, height);
    statusBar->SetPosSizePixel(0, height - StatusBarHeight, width, StatusBarHeight);
    statusBar->RemoveItem(RestField);
    statusBar->InsertItem(RestField, width - FixedFieldsWidth);
}

void MyWorkWindow::Resize() {
    LayoutStatusBar();
}

bool MyWorkWindow::ConnectByClass(int port, bool portSettingEmpty, int deviceClass) {
    switch (deviceClass) {
    case 0:
        if (portSettingEmpty) {
            // Where it was found is not stored: the next start searches again.
            int foundPort = 0;
            if (access->SearchTRX(foundPort, port))
                return true;
        }
        return access->CheckTRXConnection(port);
    case 1:
    case 3:
    case 4:
        return access->ConnectDevicePrintout(port, 1200, 8, 0, 1);
    case 2:
        return access->ConnectDevicePrintout(port, 1200, 7, 2, 1);
    case 5:
        return access->RefreshUsbState();
    default: {
        static const unsigned long rates[] = {19200, 9600, 4800, 2400, 1200, 600, 300};
        const int rate = ReadSettingsNumber(SettingsKeys::Bitrate);
        const unsigned long baud = (rate >= 0 && rate <= 6) ? rates[rate] : 9600;
        return access->ConnectDevicePrintout(port, baud,
                                             8 - ReadSettingsNumber(SettingsKeys::Databits),
                                             ReadSettingsNumber(SettingsKeys::Parity),
                                             ReadSettingsNumber(SettingsKeys::Stopbits) + 1);
    }
    }
}

std::string MyWorkWindow::ConnectedName(int deviceClass) const {
    switch (deviceClass) {
    case 0: {
        if (access->IsaLumetta() && access->HasaTablor())
            return "Lumetta+Scan";
        std::string name;
        return access->GetDeviceName(name);
    }
    case 1:
        return "Q550";
    case 2:
        return "Q550 old";
    case 3:
        return "Q33x";
    case 4:
        return "Series 7700";
    case 5:
        return "orbis";
    default:
        return "";
    }
}

void MyWorkWindow::Connect(int port, bool portSettingEmpty, int deviceClass) {
    EnableButton(GuidedSetupButton, false);
    EnableButton(ConnectButton, false);
    EnableButton(CalibrateButton, false);
    measurementTimer.Stop();
    access->CloseDevice();
    UpdateSettingsMenu(deviceClass, false);

    if (ConnectByClass(port, portSettingEmpty, deviceClass)) {
        connected = true;
        failedPolls = 0;
        ShowConnectionImage(true);
        if (deviceClass == 0) {
            EnableButton(CalibrateButton, true);
            if (access->IsaDensitometer())
                (void)access->MeasControlDownload(224, 2); // not judged yet: see its message
        } else if (deviceClass == 5) {
            EnableButton(CalibrateButton, true);
        } else {
            EnableButton(CalibrateButton, false);
        }
        DownloadConditions(deviceClass);
        SetText(BaseTitle() + " - " + ConnectedName(deviceClass));
        RebuildFunctionList(deviceClass);
        measurementTimer.Start();
    } else {
        connected = false;
        ShowConnectionImage(false);
        EnableButton(CalibrateButton, false);
        SetText(BaseTitle());
        StoreFunctionList();
    }

    EnableButton(GuidedSetupButton, true);
    EnableButton(ConnectButton, true);
    UpdateSettingsMenu(deviceClass, true);
    ApplyMeasurementMode(deviceClass, true);
    DownloadConditions(deviceClass);
}

void MyWorkWindow::Disconnect(int deviceClass) {
    connected = false;
    measurementTimer.Stop();
    access->CloseDevice();
    ShowConnectionImage(false);
    EnableButton(CalibrateButton, false);
    SetText(BaseTitle());
    StoreFunctionList();
    UpdateSettingsMenu(deviceClass, true);
    ApplyMeasurementMode(deviceClass, true);
    DownloadConditions(deviceClass);
}

void MyWorkWindow::UpdateSettingsMenu(int deviceClass, bool portItemEnabled) {
    Application* app = Application::Get();
    MenuBar* bar = app ? app->GetAppMenu() : nullptr;
    PopupMenu* menu = bar ? bar->GetPopupMenu(SettingsMenu) : nullptr;
    if (!menu)
        return;
    menu->EnableItem(OutputSetupItem, connected);
    menu->EnableItem(GeneralSettingsItem, connected && (deviceClass == 0 || deviceClass == 5));
    menu->EnableItem(PortSetupItem, portItemEnabled);
}

void MyWorkWindow::ToggleConnection(int deviceClass) {
    if (connected) {
        Disconnect(deviceClass);
        return;
    }
    Connect(ReadSettingsNumber(SettingsKeys::Port), false, deviceClass);
    if (deviceClass > 0 || !connected)
        PortSetup();
}

void MyWorkWindow::GuidedSetup() {
    if (ReadSettingsNumber(SettingsKeys::DeviceClass) != 0) {
        if (PortSetup())
            OutputSetup();
        return;
    }
    while (!connected)
        if (!PortSetup())
            return;
    if (GeneralSettings() && OutputSetup())
        Calibrate();
}

bool MyWorkWindow::PortSetup() {
    struct ThisWindow : PortConnection {
        explicit ThisWindow(MyWorkWindow& window) : window(window) {}
        void Disconnect(int deviceClass) override { window.Disconnect(deviceClass); }
        void Connect(int port, bool portSettingEmpty, int deviceClass) override {
            window.Connect(port, portSettingEmpty, deviceClass);
        }
        MyWorkWindow& window;
    } thisWindow(*this);
    SetupCOM dialog(this);
    return dialog.Run(connected, thisWindow);
}

// Whatever the answer, the instrument gets the stored mode and conditions again.
bool MyWorkWindow::GeneralSettings() {
    bool restart = false;
    bool confirmed = false;
    {
        TarvolinGeneralSettings dialog(this, access->IsaLumetta(), access->IsaDensitometer(),
                                       access->IsaOrbis());
        confirmed = dialog.Run(restart);
    }
    const int deviceClass = ReadSettingsNumber(SettingsKeys::DeviceClass);
    ApplyMeasurementMode(deviceClass, true);
    DownloadConditions(deviceClass);
    if (restart)
        if (Application* app = Application::Get())
            app->Quit();
    RebuildFunctionList(deviceClass);
    return confirmed;
}

bool MyWorkWindow::OutputSetup() {
    Setup dialog(this);
    return dialog.Run(functionList, separatorChoices, itemSeparator, functionSeparator,
                      blockSeparator);
}

void MyWorkWindow::StoreFunctionList() {
    WriteAddNames();
    functionList.Store();
}

void MyWorkWindow::WriteAddNames() {
    KORVATApp::WriteSetting(SettingsKeys::Settings, SettingsKeys::AddNames,
                            std::to_string(addNames));
}

// The catalogue stores its entries itself before it makes them anew.
void MyWorkWindow::RebuildFunctionList(int deviceClass) {
    WriteAddNames();
    functionList.Rebuild(DeviceClassOf(deviceClass), *access);
}

bool MyWorkWindow::Ask(unsigned long textIndex) {
    QueryBox box(this, WB_OK_CANCEL, TextSegment(WorkWindowTexts::Group)[textIndex]);
    return box.Execute() == RET_OK;
}
