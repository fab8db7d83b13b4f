#pragma once
// The main window: the connected instrument in the title, the connect, calibrate and guided setup
// buttons, the measurement mode and conditions in the status bar. It owns the instrument
// connection and what the measurement cycle works on: the timer, the function list and the
// output separators.

#include "app/OutputSeparator.h"
#include "app/UserEvents.h"
#include "catalogue/FunctionCatalogue.h"
#include "color/OutputSteps.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DeviceAccess;
class MeasurementDesk;
class KVBitmapButton;
class KVBitmapButtonBar;

class MyWorkWindow : public WorkWindow, public MainCommands {
public:
    // Creates the instrument library and the device access layer (application-wide), connects
    // the configured instrument and starts the measurement timer when it answered.
    MyWorkWindow();
    ~MyWorkWindow() override;

    void Calibrate() override;
    bool PortSetup() override;
    bool GeneralSettings() override;
    bool OutputSetup() override;
    void GuidedSetup() override;
    void ToggleConnection(int deviceClass) override;
    void MeasurementCycle() override;
    void StopMeasurementTimer() override { measurementTimer.Stop(); }
    void StartMeasurementTimer() override { measurementTimer.Start(); }
    bool IsConnected() const override { return connected; }
    bool IsMeasurementTimerRunning() const { return measurementTimer.IsActive(); }

    // An empty "Port" setting lets a serial instrument be searched on every port first.
    void Connect(int port, bool portSettingEmpty, int deviceClass);
    void Disconnect(int deviceClass);
    void UpdateSettingsMenu(int deviceClass, bool portItemEnabled);
    // Sets the stored measurement mode on the instrument and shows it; ask lets it ask for the
    // reference measurement that emission needs.
    void ApplyMeasurementMode(int deviceClass, bool ask);
    // Checks and sends the stored measurement conditions and shows them.
    void DownloadConditions(int deviceClass);
    // Stores the add-names flag and the selection of every function, and empties the list.
    void StoreFunctionList();
    void LayoutStatusBar();
    void Resize() override;

    StatusBar& GetStatusBar() { return *statusBar; }
    KVBitmapButtonBar& GetButtonBar() { return *buttonBar; }
    KVBitmapButton* FindButton(unsigned long kind) const;
    FunctionCatalogue& GetFunctionList() { return functionList; }
    const std::vector<std::unique_ptr<OutputSeparator>>& GetSeparatorChoices() const {
        return separatorChoices;
    }
    OutputSeparator& GetItemSeparator() { return itemSeparator; }
    OutputSeparator& GetFunctionSeparator() { return functionSeparator; }
    OutputSeparator& GetBlockSeparator() { return blockSeparator; }

    // Status bar fields and their widths.
    static constexpr unsigned short ModeField = 1;
    static constexpr unsigned short ConditionsField = 2;
    static constexpr unsigned short RestField = 3;
    // Buttons of the bar, by the kind they are created with.
    static constexpr unsigned long ConnectButton = 1;
    static constexpr unsigned long CalibrateButton = 2;
    static constexpr unsigned long GuidedSetupButton = 3;

private:
    void CreateButtons();
    void EnableButton(unsigned long kind, bool enable);
    void ShowConnectionImage(bool isConnected);
    // The device name of the title for a class, once its connection call succeeded.
    std::string ConnectedName(int deviceClass) const;
    bool ConnectByClass(int port, bool portSettingEmpty, int deviceClass);
    void RebuildFunctionList(int deviceClass);
    void WriteAddNames();
    std::string BaseTitle() const;
    // A number of the [Settings] group; 0 when it is missing.
    static int ReadSettingsNumber(const char* key);
    // A question with OK and Cancel; true for OK.
    bool Ask(unsigned long textIndex);
    void CalibrationFailed();
    void CalibrationSucceeded();

    // The measurement cycle (MeasurementCycle.cpp).
    bool PollNewMeasurement(std::uint8_t& status, std::uint8_t& number);
    // Everything one measurement types, asked of the instrument function by function.
    OutputSteps MeasurementSteps(std::uint8_t number);
    OutputSteps FunctionSteps(const FunctionEntry& entry, std::uint8_t number);
    const FunctionEntry* SelectedPrintoutFunction() const;
    void PrintoutCycle(const FunctionEntry& entry);
    // Types the waiting block unless a window of ours has the focus.
    void TypeWaitingBlock();

    Timer measurementTimer;
    std::unique_ptr<StatusBar> statusBar;
    std::unique_ptr<KVBitmapButtonBar> buttonBar;
    FunctionCatalogue functionList;
    std::vector<std::unique_ptr<OutputSeparator>> separatorChoices;
    OutputSeparator itemSeparator;
    OutputSeparator functionSeparator;
    OutputSeparator blockSeparator;
    DeviceAccess* access = nullptr;
    bool connected = false;
    unsigned char addNames = 0;
    // What the instrument gave while a window of ours had the focus, typed once it has left.
    struct WaitingBlock {
        OutputSteps steps;
        bool measurement; // false for a printout
    };
    std::optional<WaitingBlock> waitingBlock;
    std::uint8_t failedPolls = 0; // polls in a row that failed
    std::unique_ptr<MeasurementDesk> desk; // journal, typing queue, measurement list
};
