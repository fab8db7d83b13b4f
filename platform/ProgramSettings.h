// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one settings file, opened by the application at start-up. Layers below the
// application read and write it through these functions. Reads go through the one
// application-wide Config; every write goes through a short-lived Config, so it reaches the file
// at once.

#include <string>

class Config;

void OpenProgramSettings(const std::string& path);
void CloseProgramSettings();
// The application-wide object; null before OpenProgramSettings.
Config* GetProgramSettingsConfig();

// Reads empty when the settings are not open.
std::string ReadProgramSetting(const std::string& group, const std::string& key);
// The default also when the value is present but empty.
std::string ReadProgramSettingDefault(const std::string& group, const std::string& key,
                                      const std::string& defaultValue);
void WriteProgramSetting(const std::string& group, const std::string& key,
                         const std::string& value);
