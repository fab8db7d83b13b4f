// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The function list: the output functions the connected instrument offers, in catalogue order,
// with the operator's choice and output order. Each rebuild stores and deletes every entry and
// makes them anew from the table and the stored choice.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/FunctionEntry.h"
#include "instrument/DeviceClass.h"

class DeviceAccess;

// What the catalogue needs to know of the connected instrument.
struct DeviceFacts {
    std::uint32_t deviceType = 0; // one bit per model; 0 when nothing was identified
    bool orb = false;
    bool trx = false;
    bool lumetta = false;
    bool densitometer = false;
    std::uint32_t softwareVersion = 0;
};

DeviceFacts FactsOf(const DeviceAccess& device);

class FunctionCatalogue {
public:
    FunctionCatalogue() = default;
    // Stores every entry.
    ~FunctionCatalogue();
    FunctionCatalogue(const FunctionCatalogue&) = delete;
    FunctionCatalogue& operator=(const FunctionCatalogue&) = delete;

    // A class that only sends printouts is offered the printout functions alone. Stores the
    // current entries first; an entry the instrument does not offer is stored as not selected.
    // The measurement mode is read from the settings.
    void Rebuild(DeviceClass deviceClass, const DeviceFacts& device);
    void Rebuild(DeviceClass deviceClass, const DeviceAccess& device);
    // Removes every entry, each storing its choice.
    void Store();
    // Stores every entry's choice and keeps the entries.
    void Save() const;
    // Closes the gaps in the positions of the selected entries, keeping their order.
    void Renumber();

    FunctionEntry* FindByName(const std::string& name) const;
    // The first selected entry in catalogue order at that position.
    FunctionEntry* FindAtPosition(int position) const;

    // In catalogue order.
    const std::vector<std::unique_ptr<FunctionEntry>>& Entries() const { return entries; }

private:
    std::vector<std::unique_ptr<FunctionEntry>> entries;
};
