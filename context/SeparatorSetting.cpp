// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/SeparatorSetting.h"

#include "platform/Config.h"
#include "platform/ProgramSettings.h"
#include "platform/SettingsKeys.h"
#include "text/Text.h"

// Loads one integer code from the settings at construction, changes it in memory with an optional
// write-through, and looks up its display text by using the code as an index.
SeparatorSetting::SeparatorSetting(const std::string& name, bool persistent)
    : name(name), code(static_cast<int>(
                      TextToLong(ReadProgramSettingDefault(SettingsKeys::Settings, name, "0")))),
      persistent(persistent) {}

void SeparatorSetting::SetCode(int newCode) {
    code = newCode;
    // A non-persistent setting also starts from the stored value, but its changes last only as
    // long as the object.
    if (persistent)
        WriteProgramSetting(SettingsKeys::Settings, name, std::to_string(code));
}

std::string SeparatorSetting::GetCodeText() const {
    return TextSegment("Separator")[static_cast<unsigned long>(code)];
}
