#pragma once
// The numbered user events that menus, buttons and the measurement timer post.

namespace UserEvents {
inline constexpr unsigned long Calibration = 0;
inline constexpr unsigned long PortSetup = 1;
inline constexpr unsigned long GeneralSettings = 2;
inline constexpr unsigned long OutputSetup = 3;
inline constexpr unsigned long GuidedSetup = 4;
inline constexpr unsigned long ConnectOrDisconnect = 5;
inline constexpr unsigned long MeasurementCycle = 1000;
} // namespace UserEvents

// What the user events reach: the main window's handlers and its measurement timer.
class MainCommands {
public:
    virtual ~MainCommands() = default;
    virtual void Calibrate() = 0;
    // The three settings commands report whether the operator confirmed their dialog.
    virtual bool PortSetup() = 0;
    virtual bool GeneralSettings() = 0;
    virtual bool OutputSetup() = 0;
    virtual void GuidedSetup() = 0;
    virtual void ToggleConnection(int deviceClass) = 0;
    virtual void MeasurementCycle() = 0;
    virtual void StopMeasurementTimer() = 0;
    virtual void StartMeasurementTimer() = 0;
    virtual bool IsConnected() const = 0;
};
