// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/ApplicationContext.h"

#include "context/LanguageSelector.h"
#include "platform/Config.h"
#include "platform/InternalError.h"
#include "platform/ProgramSettings.h"
#include "platform/SettingsKeys.h"

namespace {
// The framework's module in the internal error report.
const char* Module = "kvapp";
} // namespace

ApplicationContext::ApplicationContext() = default;
ApplicationContext::~ApplicationContext() = default;

ApplicationContext& ApplicationContext::Current() {
    static ApplicationContext context;
    return context;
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
    return static_cast<int>(
        TextToLong(ReadSettingDefault(SettingsKeys::TRX, SettingsKeys::Mean, "1")));
}

void ApplicationContext::WriteMeanCount(int count) const {
    WriteSetting(SettingsKeys::TRX, SettingsKeys::Mean, std::to_string(count));
}

void ApplicationContext::SetLanguages(std::unique_ptr<LanguageSelector> selector) {
    languages = std::move(selector);
}
