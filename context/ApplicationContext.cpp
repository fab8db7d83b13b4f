// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/ApplicationContext.h"

#include "context/LanguageSelector.h"
#include "platform/Config.h"
#include "platform/InternalError.h"
#include "platform/ProgramSettings.h"
#include "platform/Files.h"
#include "platform/SettingsKeys.h"

#include <cstdlib>
#include <filesystem>

namespace {
// The framework's module in the internal error report.
const char* Module = "kvapp";
// Only borrowed: Install sets it, and the destructor of the installed context clears it.
ApplicationContext* installed = nullptr;
} // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// LanguageSelector, which the header only declares.
ApplicationContext::ApplicationContext() = default;

ApplicationContext::~ApplicationContext() {
    // A context that was replaced by a later Install must not clear the pointer to its successor.
    if (installed == this)
        installed = nullptr;
}

ApplicationContext& ApplicationContext::Current() {
    if (!installed) {
        // Nothing below the application can go on without its settings.
        CheckPointer(installed, Module, __DATE__, __TIME__, 201);
        // Keeps the null pointer from being dereferenced below, should CheckPointer return.
        std::abort();
    }
    return *installed;
}

void ApplicationContext::Install() {
    installed = this;
}

std::string ApplicationContext::ProgramFolder() const {
    // An empty name is turned into a null pointer so that the same check can report it. The folder
    // is the path without its last part: /opt/app/trx gives /opt/app.
    CheckPointer(programFile.empty() ? nullptr : &programFile, Module, __DATE__, __TIME__, 205);
    return std::filesystem::path(programFile).parent_path().string();
}

std::string ApplicationContext::LanguageFolder() const {
    return DataFolder(ProgramFolder()) + "/LNG";
}

std::string ApplicationContext::DocumentFolder() const {
    return DataFolder(ProgramFolder()) + "/DOC";
}

std::string ApplicationContext::ReadSetting(const std::string& group,
                                            const std::string& key) const {
    CheckPointer(GetProgramSettingsConfig(), Module, __DATE__, __TIME__, 714);
    return ReadProgramSetting(group, key);
}

std::string ApplicationContext::ReadSettingDefault(const std::string& group, const std::string& key,
                                                   const std::string& defaultValue) const {
    CheckPointer(GetProgramSettingsConfig(), Module, __DATE__, __TIME__, 714);
    return ReadProgramSettingDefault(group, key, defaultValue);
}

void ApplicationContext::WriteSetting(const std::string& group, const std::string& key,
                                      const std::string& value) const {
    CheckPointer(GetProgramSettingsConfig(), Module, __DATE__, __TIME__, 740);
    WriteProgramSetting(group, key, value);
}

Config* ApplicationContext::ProgramSettings() const {
    CheckPointer(GetProgramSettingsConfig(), Module, __DATE__, __TIME__, 885);
    return GetProgramSettingsConfig();
}

int ApplicationContext::ReadMeanCount() const {
    // The default is passed as text, so "1" goes through the same conversion as a stored count.
    return static_cast<int>(
        TextToLong(ReadSettingDefault(SettingsKeys::TRX, SettingsKeys::Mean, "1")));
}

void ApplicationContext::WriteMeanCount(int count) const {
    WriteSetting(SettingsKeys::TRX, SettingsKeys::Mean, std::to_string(count));
}

void ApplicationContext::SetLanguages(std::unique_ptr<LanguageSelector> selector) {
    // The assignment destroys the previous selector, so pointers obtained earlier from Languages()
    // dangle afterwards.
    languages = std::move(selector);
}
