#pragma once
// The main window. It carries the product name and version in its title and the measurement
// timer that drives the measurement cycle.

#include "app/UserEvents.h"
#include "platform/Timer.h"
#include "platform/Window.h"

class MyWorkWindow : public WorkWindow, public MainCommands {
public:
    MyWorkWindow();
    ~MyWorkWindow() override;

    void Calibrate() override {}
    void PortSetup() override {}
    void GeneralSettings() override {}
    void OutputSetup() override {}
    void GuidedSetup() override {}
    void ConnectOrDisconnect(int deviceClass) override {}
    void MeasurementCycle() override;
    void StopMeasurementTimer() override { measurementTimer.Stop(); }
    void StartMeasurementTimer() override { measurementTimer.Start(); }
    bool IsConnected() const override { return connected; }

private:
    Timer measurementTimer;
    bool connected = false;
};
