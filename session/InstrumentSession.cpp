// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/InstrumentSession.h"

#include "instrument/DeviceAccess.h"
#include "instrument/DeviceClass.h"
#include "instrument/SerialPort.h"
#include "instrument/TRXLib.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/GuiThread.h"
#include "platform/ProgramSettings.h"
#include "platform/SerialLine.h"
#include "platform/SettingsKeys.h"
#include "platform/StopFlag.h"
#include "platform/Timer.h"
#include "platform/WorkerThread.h"
#include "session/FirstUseTexts.h"
#include "session/SessionTexts.h"
#include "session/SessionView.h"
#include "session/UsbPluginNotice.h"
#include "text/Text.h"

namespace {

int ReadSettingsNumber(const char* key) {
    return static_cast<int>(
        TextToLong(ReadProgramSettingDefault(SettingsKeys::Settings, key, "0")));
}

// The "DeviceClass" setting as it stands (the number: 6 and above all mean a printout device).
int ConfiguredClass() {
    return ReadSettingsNumber(SettingsKeys::DeviceClass);
}

} // namespace

InstrumentSession::InstrumentSession(SessionView& view, std::string programFolder)
    : view(view), programFolder(std::move(programFolder)), worker(std::make_unique<WorkerThread>()),
      library(std::make_unique<TRXLib>()) {
    OpenGuiCalls();
}

InstrumentSession::~InstrumentSession() {
    Shutdown();
}

void InstrumentSession::Post(std::function<void()> work) {
    ++queued;
    worker->Post([this, work = std::move(work)] {
        // A stop asked for ends what ran then, not what comes next; at the end it stays.
        if (!shutDown)
            InstrumentStop().Clear();
        working = true;
        work();
        working = false;
        --queued;
    });
}

void InstrumentSession::Start() {
    Post([this] {
        access = std::make_unique<DeviceAccess>(library.get(), programFolder);
        measurementTimer = std::make_unique<Timer>();
        measurementTimer->ChangeTimeout(1000);
        measurementTimer->SetTimeoutHdl([this](Timer*) {
            working = true;
            MeasurementCycle();
            working = false;
        });

        state.guidedSetupButton = true; // shown before the first connect, disabled by it
        addNames = static_cast<unsigned char>(
            TextToLong(ReadProgramSetting(SettingsKeys::Settings, SettingsKeys::AddNames)));
        const std::string port = ReadProgramSetting(SettingsKeys::Settings, SettingsKeys::Port);
        Connect(static_cast<int>(TextToLong(port)), port.empty(), ConfiguredClass());
        // Only this search, and only one that ran to its end, may lead to the guided setup.
        if (searchFailed && !searchStopped) {
            state.nothingFoundAtStart = true;
            Publish();
        }
    });
}

bool InstrumentSession::Request(SessionCommand command) {
    // A command while another one runs (its dialog or box is open) is dropped, as it always
    // was; one that arrives while the cycle or a connect talks to the instrument waits in the
    // queue behind it and runs once that is over.
    if (commandRunning)
        return false;
    Post([this, command] {
        commandRunning = true;
        RunCommand(command);
        commandRunning = false;
    });
    return true;
}

void InstrumentSession::RunCommand(SessionCommand command) {
    ConfigBurst settingsBurst; // the command's settings go out as one replacement of the file
    switch (command) {
    case SessionCommand::Calibrate:
        Calibrate();
        break;
    case SessionCommand::PortSetup:
        PortSetup();
        break;
    case SessionCommand::GeneralSettings:
        GeneralSettings();
        break;
    case SessionCommand::OutputSetup:
        OutputSetup();
        break;
    case SessionCommand::GuidedSetup:
        GuidedSetup();
        break;
    case SessionCommand::ToggleConnection:
        ToggleConnection(ConfiguredClass());
        break;
    }
}

void InstrumentSession::Cancel() {
    InstrumentStop().Request();
}

void InstrumentSession::Shutdown() {
    if (shutDown)
        return;
    shutDown = true;
    Cancel();
    Post([this] {
        if (measurementTimer)
            measurementTimer->Stop();
        StoreFunctionList();
        if (access)
            access->CloseDevice();
        measurementTimer.reset();
        access.reset();
    });
    // A worker that waits for a box or a dialog gets Cancel instead, and so reaches the end.
    CloseGuiCalls();
    worker->Finish();
}

bool InstrumentSession::IsIdle() const {
    return queued == 0;
}

SessionState InstrumentSession::State() const {
    std::lock_guard lock(shownMutex);
    return shown;
}

void InstrumentSession::Publish() {
    state.polling = measurementTimer && measurementTimer->IsActive();
    {
        std::lock_guard lock(shownMutex);
        shown = state;
    }
    PostToGuiThread([this, copy = state] { view.ShowState(copy); });
}

void InstrumentSession::StartTimer() {
    measurementTimer->Start();
    if (!state.polling)
        Publish();
}

void InstrumentSession::StopTimer() {
    measurementTimer->Stop();
    if (state.polling)
        Publish();
}

void InstrumentSession::SetTimerInterval(unsigned long ms) {
    measurementTimer->ChangeTimeout(ms);
}

bool InstrumentSession::ConnectByClass(int port, bool portSettingEmpty, int deviceClass) {
    switch (DeviceClassOf(deviceClass)) {
    case DeviceClass::SerialFamily:
        if (portSettingEmpty) {
            // Where it was found is not stored: the next start searches again.
            int foundPort = 0;
            const TextSegment texts(SessionTexts::Group);
            const auto tried = [&](int searched) {
                state.messageText =
                    FillIn(texts[SessionTexts::LookingOnPort],
                           {PortName(searched), SerialLine::PortDevicePath(searched)});
                Publish();
            };
            if (access->SearchTRX(foundPort, port, tried))
                return true;
            if (InstrumentStop().Requested()) {
                searchStopped = true;
                return false;
            }
            searchFailed = true;
        }
        return access->CheckTRXConnection(port);
    case DeviceClass::Q550:
    case DeviceClass::Q33x:
    case DeviceClass::Series7700:
        return access->ConnectDevicePrintout(port, 1200, 8, 0, 1);
    case DeviceClass::Q550Old:
        return access->ConnectDevicePrintout(port, 1200, 7, 2, 1);
    case DeviceClass::Usb:
        return UsbPluginPresentOrSay(programFolder) && access->RefreshUsbState();
    case DeviceClass::GenericPrintout:
        break;
    }
    static const unsigned long rates[] = {19200, 9600, 4800, 2400, 1200, 600, 300};
    const int rate = ReadSettingsNumber(SettingsKeys::Bitrate);
    const unsigned long baud = (rate >= 0 && rate <= 6) ? rates[rate] : 9600;
    return access->ConnectDevicePrintout(port, baud, 8 - ReadSettingsNumber(SettingsKeys::Databits),
                                         ReadSettingsNumber(SettingsKeys::Parity),
                                         ReadSettingsNumber(SettingsKeys::Stopbits) + 1);
}

std::string InstrumentSession::ConnectedName(int deviceClass) const {
    switch (DeviceClassOf(deviceClass)) {
    case DeviceClass::SerialFamily: {
        if (access->IsaLumetta() && access->HasaTablor())
            return "Lumetta+Scan";
        std::string name;
        return access->GetDeviceName(name);
    }
    case DeviceClass::Q550:
        return "Q550";
    case DeviceClass::Q550Old:
        return "Q550 old";
    case DeviceClass::Q33x:
        return "Q33x";
    case DeviceClass::Series7700:
        return "Series 7700";
    case DeviceClass::Usb:
        return "orbis";
    case DeviceClass::GenericPrintout:
        break;
    }
    return "";
}

void InstrumentSession::Connect(int port, bool portSettingEmpty, int deviceClass) {
    state.guidedSetupButton = state.connectButton = state.calibrateButton = false;
    state.connecting = true;
    state.nothingFoundAtStart = false;
    searchFailed = searchStopped = false;
    measurementTimer->Stop();
    access->CloseDevice();
    UpdateSettingsMenu(deviceClass, false);

    // A search may be stopped with button 1.
    state.connectButton =
        DeviceClassOf(deviceClass) == DeviceClass::SerialFamily && portSettingEmpty;
    Publish();

    if (ConnectByClass(port, portSettingEmpty, deviceClass)) {
        connected = true;
        state.messageText.clear();
        failedPolls = 0;
        state.connected = true;
        state.connectButton = true; // a new image enables the button
        if (DeviceClassOf(deviceClass) == DeviceClass::SerialFamily) {
            state.calibrateButton = true;
            if (access->IsaDensitometer())
                // The densitometer reports its function's results to the cycle; one that
                // refuses still measures.
                (void)access->PrepareDensitometer();
        } else {
            state.calibrateButton = DeviceClassOf(deviceClass) == DeviceClass::Usb;
        }
        DownloadConditions(deviceClass);
        state.deviceName = ConnectedName(deviceClass);
        RebuildFunctionList(deviceClass);
        measurementTimer->Start();
    } else {
        connected = false;
        state.connected = false;
        if (searchStopped)
            state.messageText = TextSegment(FirstUseTexts::Group)[FirstUseTexts::SearchStopped];
        else if (searchFailed)
            state.messageText =
                FillIn(TextSegment(SessionTexts::Group)[SessionTexts::NoInstrumentFound],
                       {PortName(0), PortName(SerialPort::PortCount() - 1)});
        else
            state.messageText = TextSegment(SessionTexts::Group)[SessionTexts::NotConnected];
        state.connectButton = true;
        state.calibrateButton = false;
        state.deviceName.clear();
        StoreFunctionList();
    }

    // The window shows the outcome before the mode is applied, which may ask a question.
    state.connecting = false;
    state.guidedSetupButton = state.connectButton = true;
    UpdateSettingsMenu(deviceClass, true);
    Publish();
    ApplyMeasurementMode(deviceClass, true);
    DownloadConditions(deviceClass);
    Publish();
}

void InstrumentSession::Disconnect(int deviceClass) {
    connected = false;
    state.connected = false;
    measurementTimer->Stop();
    access->CloseDevice();
    state.connectButton = true;
    state.calibrateButton = false;
    state.deviceName.clear();
    state.messageText = TextSegment(SessionTexts::Group)[SessionTexts::NotConnected];
    StoreFunctionList();
    UpdateSettingsMenu(deviceClass, true);
    ApplyMeasurementMode(deviceClass, true);
    DownloadConditions(deviceClass);
    Publish();
}

void InstrumentSession::UpdateSettingsMenu(int deviceClass, bool portItemEnabled) {
    state.outputItem = connected;
    state.generalItem = connected && IsMeasuringClass(DeviceClassOf(deviceClass));
    state.portItem = portItemEnabled;
}

void InstrumentSession::ToggleConnection(int deviceClass) {
    if (connected) {
        Disconnect(deviceClass);
        return;
    }
    Connect(ReadSettingsNumber(SettingsKeys::Port), false, deviceClass);
    if (DeviceClassOf(deviceClass) != DeviceClass::SerialFamily || !connected)
        PortSetup();
}

void InstrumentSession::GuidedSetup() {
    if (DeviceClassOf(ConfiguredClass()) != DeviceClass::SerialFamily) {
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

bool InstrumentSession::PortSetup() {
    bool confirmed = false;
    PortChange change;
    const bool wasConnected = connected;
    if (!RunOnGuiThread([&] { confirmed = view.PortSetup(wasConnected, change); }))
        return false;
    // The dialog has closed: the reconnect it asked for runs here, as its settings stand.
    if (change.requested) {
        Disconnect(change.previousClass);
        Connect(change.port, false, change.deviceClass);
    }
    return confirmed;
}

// Whatever the answer, the instrument gets the stored mode and conditions again.
bool InstrumentSession::GeneralSettings() {
    const InstrumentFacts facts{access->IsaLumetta(), access->IsaDensitometer(),
                                access->IsaOrbis()};
    bool restart = false;
    bool confirmed = false;
    if (!RunOnGuiThread([&] { confirmed = view.GeneralSettings(facts, restart); }))
        return false;
    const int deviceClass = ConfiguredClass();
    ApplyMeasurementMode(deviceClass, true);
    DownloadConditions(deviceClass);
    Publish();
    if (restart)
        PostToGuiThread([this] { view.Quit(); });
    RebuildFunctionList(deviceClass);
    return confirmed;
}

bool InstrumentSession::OutputSetup() {
    bool confirmed = false;
    RunOnGuiThread([&] { confirmed = view.OutputSetup(functionList); });
    // The choice is stored at OK, as the separators are, so that it outlives a crash.
    if (confirmed)
        functionList.Save();
    return confirmed;
}

void InstrumentSession::StoreFunctionList() {
    WriteAddNames();
    functionList.Store();
}

void InstrumentSession::WriteAddNames() {
    WriteProgramSetting(SettingsKeys::Settings, SettingsKeys::AddNames, std::to_string(addNames));
}

// The catalogue stores its entries itself before it makes them anew.
void InstrumentSession::RebuildFunctionList(int deviceClass) {
    WriteAddNames();
    functionList.Rebuild(DeviceClassOf(deviceClass), *access);
}
