// SPDX-License-Identifier: GPL-3.0-or-later
// The small application-wide services: program settings, message parent, ticks,
// the internal error report.
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/InternalError.h"
#include "platform/MessageBox.h"
#include "platform/MessageParent.h"
#include "platform/ProgramSettings.h"
#include "platform/Tick.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// Null until OpenProgramSettings and again after CloseProgramSettings; meanwhile reads give an
// empty string and writes do nothing.
std::unique_ptr<Config> programSettings;
Window* messageParent = nullptr;
// When set, replaces the steady clock in GetTickCount and so also drives WaitMilliseconds.
std::function<unsigned long()> tickSource;
} // namespace

void OpenProgramSettings(const std::string& path) {
    programSettings = std::make_unique<Config>(path);
}
void CloseProgramSettings() {
    programSettings.reset();
}
Config* GetProgramSettingsConfig() {
    return programSettings.get();
}

// The instrument session reads and writes settings on its own thread; one object serves both.
static std::mutex& SettingsMutex() {
    // Made on the first call, which C++ guarantees to be safe when two threads arrive together.
    static std::mutex mutex;
    return mutex;
}

std::string ReadProgramSetting(const std::string& group, const std::string& key) {
    // Covers SetGroup and ReadKey as a pair; otherwise another thread could select a different
    // group between them and the key would be looked up there.
    std::lock_guard lock(SettingsMutex());
    if (!programSettings)
        return {};
    programSettings->SetGroup(group);
    return programSettings->ReadKey(key);
}

std::string ReadProgramSettingDefault(const std::string& group, const std::string& key,
                                      const std::string& defaultValue) {
    // Called without holding the lock, since ReadProgramSetting takes it and a std::mutex must not
    // be locked twice by one thread. A key stored with an empty value counts as missing and gives
    // the default.
    std::string value = ReadProgramSetting(group, key);
    return value.empty() ? defaultValue : value;
}

void WriteProgramSetting(const std::string& group, const std::string& key,
                         const std::string& value) {
    std::lock_guard lock(SettingsMutex());
    if (!programSettings)
        return;
    // Writes through a separate Config on the same path, so the group selected here is not set on
    // the shared object.
    Config writer(programSettings->GetPathName());
    writer.SetGroup(group);
    // The caller need not look at the result: Config reports every failed write itself through
    // the handler of SetConfigWriteFailureHandler.
    writer.WriteKey(key, value);
}

Window* GetMessageParent() {
    // A registered window goes before the application's own; with neither, the result is null.
    if (messageParent)
        return messageParent;
    Application* app = Application::Get();
    return app ? app->GetAppWindow() : nullptr;
}

// The initializer saves the old parent before the body replaces it. Nested registrations must end
// in reverse order, or a destructor would bring back a window that is already gone.
RegisterTopWindow::RegisterTopWindow(Window* window) : previous(messageParent) {
    messageParent = window;
}

RegisterTopWindow::~RegisterTopWindow() {
    messageParent = previous;
}

void SetTickSource(std::function<unsigned long()> source) {
    tickSource = std::move(source);
}

unsigned long GetTickCount() {
    // Cut to 32 bits even where unsigned long has 64, so the count restarts at 0 after 4294967295,
    // about 49.7 days in milliseconds. The clock branch does the same.
    if (tickSource)
        return static_cast<unsigned long>(static_cast<unsigned int>(tickSource()));
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<unsigned long>(static_cast<unsigned int>(ms));
}

void WaitMilliseconds(unsigned long ms) {
    // For example, with a start of 4294967290 and a present count of 10, the difference is 16, the
    // true time passed.
    const unsigned int start = static_cast<unsigned int>(GetTickCount());
    // The difference is taken as unsigned, so a wrap of the counter is harmless.
    while (static_cast<unsigned int>(GetTickCount()) - start < ms) {
        // Runs on every pass, so the wait can overrun by as long as this call takes. With a tick
        // source set, the loop ends only once that source has advanced by ms.
        Application::Reschedule();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::string FormatLocation(const std::string& module, const std::string& date,
                           const std::string& time, int line) {
    return "Module: " + module + "   Date: " + date + "   Time: " + time +
           "   Line: " + std::to_string(line);
}

// Only reports: after the box, control returns to the caller, which still holds the null pointer.
void CheckPointer(const void* pointer, const std::string& module, const std::string& date,
                  const std::string& time, int line) {
    if (pointer)
        return;
    Application* app = Application::Get();
    ErrorBox box(app ? app->GetAppWindow() : nullptr, WB_OK,
                 "Internal ERROR!\n\nPOINTER -> NULL\n" + FormatLocation(module, date, time, line));
    box.ToTop();
    box.Execute();
}
