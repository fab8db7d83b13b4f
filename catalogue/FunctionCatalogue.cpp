// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FunctionCatalogue.h"

#include <algorithm>
#include <set>

#include "catalogue/FunctionTable.h"
#include "instrument/DeviceAccess.h"
#include "platform/Config.h"
#include "platform/ProgramSettings.h"

namespace {

bool RowExists(RowCondition only, const DeviceFacts& device) {
    switch (only) {
    case RowCondition::Always:
        return true;
    case RowCondition::Lumetta:
        return device.lumetta;
    case RowCondition::Orb:
        return !device.lumetta && device.orb;
    case RowCondition::NeitherLumettaNorOrb:
        return !device.lumetta && !device.orb;
    }
    return false;
}

// The bit of the measurement mode in the modes of an entry; a mode the masks cannot hold matches
// no entry.
std::uint32_t ModeBitOfSettings() {
    const long mode = TextToLong(ReadProgramSettingDefault("Settings", "Mode", "0"));
    return mode >= 0 && mode < 32 ? std::uint32_t{1} << mode : 0;
}

bool Offered(const FunctionEntry& entry, DeviceClass deviceClass, const DeviceFacts& device,
             std::uint32_t modeBit) {
    if (!IsMeasuringClass(deviceClass))
        return entry.kind == FunctionKind::Printout;
    if ((entry.deviceMask & device.deviceType) == 0)
        return false;
    if (device.trx && device.softwareVersion < entry.minVersionTrx)
        return false;
    if (device.densitometer && device.softwareVersion < entry.minVersionDensitometer)
        return false;
    // Only the Orb and the Lumetta measure in more than one mode.
    if (device.orb)
        return (entry.modeMask & modeBit) != 0;
    if (!device.lumetta)
        return true;
    if (device.softwareVersion < entry.minVersionLumetta)
        return false;
    return (entry.modeMask & modeBit) != 0;
}

} // namespace

DeviceFacts FactsOf(const DeviceAccess& device) {
    DeviceFacts facts;
    facts.deviceType = static_cast<std::uint32_t>(device.GetDeviceType());
    facts.orb = device.IsaOrbis();
    facts.trx = device.IsaTRX();
    facts.lumetta = device.IsaLumetta();
    facts.densitometer = device.IsaDensitometer();
    facts.softwareVersion = static_cast<std::uint32_t>(device.GetSWVersion());
    return facts;
}

FunctionCatalogue::~FunctionCatalogue() {
    Store();
}

void FunctionCatalogue::Store() {
    ConfigBurst settingsBurst; // every entry's choice and place in one replacement of the file
    // In catalogue order, so that the settings file lists the functions as they are offered.
    for (auto& entry : entries)
        entry.reset();
    entries.clear();
}

void FunctionCatalogue::Save() const {
    for (const auto& entry : entries)
        entry->Save();
}

void FunctionCatalogue::Rebuild(DeviceClass deviceClass, const DeviceAccess& device) {
    Rebuild(deviceClass, FactsOf(device));
}

void FunctionCatalogue::Rebuild(DeviceClass deviceClass, const DeviceFacts& device) {
    ConfigBurst settingsBurst; // what Store and the functions not offered write
    const std::uint32_t modeBit = ModeBitOfSettings();
    Store();
    for (const FunctionRow& row : FunctionRows()) {
        if (!RowExists(row.only, device))
            continue;
        auto entry = std::make_unique<FunctionEntry>(row.modes, row.minVersionTrx, 0, 0,
                                                     row.devices, RowName(row), row.kind, row.code,
                                                     row.width, row.decimals);
        if (Offered(*entry, deviceClass, device, modeBit)) {
            entries.push_back(std::move(entry));
        } else {
            // Stored on destruction: a function the instrument does not offer is not selected.
            entry->selected = 0;
            entry->position = 0;
        }
    }
    Renumber();
}

void FunctionCatalogue::Renumber() {
    // Visits each stored position once, in ascending order, and gives it to the first selected
    // entry that holds it; a later entry with the same position keeps it. Going by the positions
    // held rather than counting through their range keeps huge or negative stored numbers cheap
    // and the result free of gaps.
    std::set<int> held;
    for (auto& entry : entries) {
        if (!entry->selected)
            entry->position = 0;
        else
            held.insert(entry->position);
    }
    std::vector<FunctionEntry*> firstHolders;
    for (int place : held)
        firstHolders.push_back(FindAtPosition(place));
    int next = 0;
    for (FunctionEntry* entry : firstHolders)
        entry->position = next++;
}

FunctionEntry* FunctionCatalogue::FindByName(const std::string& name) const {
    for (const auto& entry : entries)
        if (entry->name == name)
            return entry.get();
    return nullptr;
}

FunctionEntry* FunctionCatalogue::FindAtPosition(int position) const {
    for (const auto& entry : entries)
        if (entry->selected && entry->position == position)
            return entry.get();
    return nullptr;
}
