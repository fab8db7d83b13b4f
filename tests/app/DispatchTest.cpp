#include "app/MyApp.h"
#include "app/UserEvents.h"
#include "platform/Config.h"
#include "platform/DeviceLock.h"
#include "platform/ProgramSettings.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class FakeCommands : public MainCommands {
public:
    void Calibrate() override { calls.push_back("Calibrate"); }
    bool PortSetup() override {
        calls.push_back("PortSetup");
        return false;
    }
    bool GeneralSettings() override {
        calls.push_back("GeneralSettings");
        if (duringGeneralSettings)
            duringGeneralSettings();
        return false;
    }
    bool OutputSetup() override {
        calls.push_back("OutputSetup");
        return false;
    }
    void GuidedSetup() override { calls.push_back("GuidedSetup"); }
    void ToggleConnection(int deviceClass) override {
        calls.push_back("Connect " + std::to_string(deviceClass));
    }
    void MeasurementCycle() override {
        calls.push_back(std::string("MeasurementCycle") + (IsDeviceLocked() ? " locked" : ""));
    }
    void StopMeasurementTimer() override {}
    void StartMeasurementTimer() override {}
    bool IsConnected() const override { return false; }

    std::vector<std::string> calls;
    std::function<void()> duringGeneralSettings;
};

class Dispatch : public testing::Test {
protected:
    void SetUp() override {
        OpenProgramSettings(dir.File("t.ini"));
        app.SetCommandTarget(&commands);
    }
    void TearDown() override { CloseProgramSettings(); }
    void Pump(int times = 5) {
        for (int i = 0; i < times; ++i)
            Application::Reschedule();
    }

    TempDir dir;
    MyApp app;
    FakeCommands commands;
};

TEST_F(Dispatch, EventsReachTheirHandlers) {
    WriteProgramSetting("Settings", "DeviceClass", "3");
    for (unsigned long event : {0, 1, 2, 3, 4, 5, 6})
        app.PostUserEvent(event);
    Pump();
    EXPECT_EQ(commands.calls,
              (std::vector<std::string>{"Calibrate", "PortSetup", "GeneralSettings", "OutputSetup",
                                        "GuidedSetup", "Connect 3"}));
    EXPECT_FALSE(IsDeviceLocked());
}

TEST_F(Dispatch, CommandWhileTheCycleHoldsTheLockRunsAfterItsRelease) {
    auto cycleLock = std::make_unique<DeviceLock>();
    app.PostUserEvent(UserEvents::OutputSetup);
    Pump();
    EXPECT_TRUE(commands.calls.empty());
    cycleLock.reset();
    Pump();
    EXPECT_EQ(commands.calls, std::vector<std::string>{"OutputSetup"});
}

TEST_F(Dispatch, SecondCommandWhileOneRunsIsDropped) {
    commands.duringGeneralSettings = [this] {
        app.PostUserEvent(UserEvents::PortSetup); // as if chosen while the dialog is open
        Pump();
    };
    app.PostUserEvent(UserEvents::GeneralSettings);
    Pump();
    Pump();
    EXPECT_EQ(commands.calls, std::vector<std::string>{"GeneralSettings"});
}

TEST_F(Dispatch, MeasurementEventIsDispatchedWithoutTheChecks) {
    commands.duringGeneralSettings = [this] {
        app.PostUserEvent(UserEvents::MeasurementCycle);
        Pump();
    };
    app.PostUserEvent(UserEvents::GeneralSettings);
    Pump();
    EXPECT_EQ(commands.calls,
              (std::vector<std::string>{"GeneralSettings", "MeasurementCycle locked"}));
}

} // namespace
