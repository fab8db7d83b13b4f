// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The instrument session: the instrument library and the device access layer, owned here and
// used on one worker thread for the whole run. Connecting, the search, the conditions, the
// calibration, the poll and every request of the measurement cycle run there, in order; the
// commands of the menus and buttons are queued to it. The window learns the state through the
// view and shows the session's boxes through the current prompter.

#include "catalogue/FunctionCatalogue.h"
#include "color/MeasurementConditions.h"
#include "session/Measurement.h"
#include "session/SessionState.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class DeviceAccess;
class SessionView;
class Timer;
class TRXLib;
class WorkerThread;
class FunctionEntry;
class MeasurementRequests;

class InstrumentSession {
public:
    InstrumentSession(SessionView& view, std::string programFolder);
    // Ends the thread; Shutdown first stores the function list and lets go of the instrument.
    virtual ~InstrumentSession();
    InstrumentSession(const InstrumentSession&) = delete;
    InstrumentSession& operator=(const InstrumentSession&) = delete;

    // GUI thread. Creates the instrument library and the device access layer on the worker and
    // connects the configured instrument.
    void Start();
    // Queues a command. False when it is dropped because another command runs.
    bool Request(SessionCommand command);
    // Runs work on the session's thread in queue order, as a request.
    void Submit(std::function<void()> work) { Post(std::move(work)); }
    // Asks a search or a connect that runs to stop.
    void Cancel();
    // Stops what runs, stores the function list, closes the instrument and ends the thread.
    void Shutdown();
    // True when nothing is queued and the worker waits (the measurement timer may run).
    bool IsIdle() const;
    // True while the worker talks to the instrument or waits for the GUI (a command or a cycle).
    bool IsWorking() const { return working; }
    // The state as last shown to the view.
    SessionState State() const;

    // The instrument library exists from construction on; dialogs read what it identified while
    // the session waits for them.
    TRXLib* Library() const { return library.get(); }
    // Worker thread while the session runs (and for the view's dialogs, which it waits for).
    DeviceAccess* Access() const { return access.get(); }
    FunctionCatalogue& Functions() { return functionList; }

protected:
    // The steps of the guided setup; each runs on the worker.
    virtual void Calibrate();
    virtual bool PortSetup();
    virtual bool GeneralSettings();
    virtual bool OutputSetup();
    virtual void GuidedSetup();
    virtual void ToggleConnection(int deviceClass);
    void Connect(int port, bool portSettingEmpty, int deviceClass);
    void Disconnect(int deviceClass);

private:
    void Post(std::function<void()> work);
    void RunCommand(SessionCommand command);
    void Publish();
    void UpdateSettingsMenu(int deviceClass, bool portItemEnabled);
    bool ConnectByClass(int port, bool portSettingEmpty, int deviceClass);
    std::string ConnectedName(int deviceClass) const;
    void StoreFunctionList();
    void RebuildFunctionList(int deviceClass);
    void WriteAddNames();

    // Measurement mode, conditions and calibration (SessionConditions.cpp).
    void ApplyMeasurementMode(int deviceClass, bool ask);
    void DownloadConditions(int deviceClass);
    bool Ask(unsigned long textIndex);
    void CalibrationFailed();
    void CalibrationCancelled();
    void CalibrationSucceeded();

    // The measurement cycle (SessionCycle.cpp).
    void MeasurementCycle();
    bool PollNewMeasurement(std::uint8_t& status, std::uint8_t& number);
    // Names in the status bar the functions of the measurement whose requests failed.
    void ReportIncompleteFunctions(const Measurement& measurement);
    Measurement MakeMeasurement(std::uint8_t number);
    MeasuredFunction Measure(const FunctionEntry& entry, MeasurementRequests& requests,
                             const Measurement& measurement, bool labels);
    const FunctionEntry* SelectedPrintoutFunction() const;
    void PrintoutCycle(const FunctionEntry& entry);
    void TypeWaitingBlock();
    void StartTimer();
    void StopTimer();
    void SetTimerInterval(unsigned long ms);

    SessionView& view;
    const std::string programFolder;
    std::unique_ptr<WorkerThread> worker;

    // Worker thread only.
    std::unique_ptr<TRXLib> library;
    std::unique_ptr<DeviceAccess> access;
    std::unique_ptr<Timer> measurementTimer;
    FunctionCatalogue functionList;
    MeasurementConditions downloadedConditions;
    bool connected = false;
    unsigned char addNames = 0;
    std::uint8_t failedPolls = 0;
    // The last connect searched every port and found nothing, or was stopped while it searched.
    bool searchFailed = false;
    bool searchStopped = false;
    struct WaitingBlock {
        std::optional<Measurement> measurement; // else a printout
        OutputSteps printout;
    };
    std::optional<WaitingBlock> waitingBlock;
    SessionState state; // as the worker builds it

    // Between the threads.
    mutable std::mutex shownMutex;
    SessionState shown;
    std::atomic<bool> commandRunning{false};
    std::atomic<int> queued{0};
    std::atomic<bool> working{false};
    std::atomic<bool> shutDown{false};
};
