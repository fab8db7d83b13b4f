// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FunctionEntry.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/Config.h"
#include "platform/ProgramSettings.h"

namespace {

// Rewrites a key only when its text changes: a rebuild stores every function, and each write
// replaces the whole settings file.
void Store(const char* group, const std::string& key, const std::string& value) {
    if (ReadProgramSetting(group, key) != value)
        WriteProgramSetting(group, key, value);
}

} // namespace

FunctionEntry::FunctionEntry(std::uint32_t modeMask, std::uint32_t minVersionTrx,
                             std::uint32_t minVersionDensitometer, std::uint32_t minVersionLumetta,
                             std::uint32_t deviceMask, std::string name, int kind, int code,
                             int width, int decimals)
    : name(std::move(name)), minVersionTrx(minVersionTrx),
      minVersionDensitometer(minVersionDensitometer), minVersionLumetta(minVersionLumetta),
      kind(kind), code(code), width(width), decimals(decimals), deviceMask(deviceMask),
      modeMask(modeMask) {
    // Only the low 8 bits count; the program itself writes "0" and "1".
    const long stored = TextToLong(ReadProgramSetting(FunctionSettings::Selected, this->name));
    selected = (stored & 0xFF) != 0 ? 1 : 0;
    if (selected) {
        const long place = TextToLong(ReadProgramSetting(FunctionSettings::Position, this->name));
        position = static_cast<int>(std::clamp<long>(place, INT_MIN, INT_MAX));
    }
}

FunctionEntry::~FunctionEntry() {
    Save();
}

void FunctionEntry::Save() const {
    Store(FunctionSettings::Selected, name, selected ? "1" : "0");
    Store(FunctionSettings::Position, name, std::to_string(position));
}
