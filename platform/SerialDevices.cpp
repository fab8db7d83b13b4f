// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SerialDevices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Digits after the prefix compare as numbers (ttyUSB2 before ttyUSB10), however many there are.
bool NumberBefore(const std::string& a, const std::string& b) {
    // Both names share the prefix, so without leading zeros the shorter one holds the smaller
    // number: ttyUSB2 has 7 characters and ttyUSB10 has 8. Equal lengths compare character by
    // character.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The entries of a folder; none when it cannot be read.
std::vector<fs::path> FolderEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    // The error_code forms do not throw; a failure midway ends the loop and keeps the entries read
    // so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    return entries;
}

std::string CanonicalOrSelf(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    // A path that cannot be resolved stands for itself, so it then matches only the same text.
    return error ? path.string() : canonical.string();
}

// Entries of a folder whose names are the prefix and digits, in number order.
std::vector<fs::path> NumberedNodes(const fs::path& folder, std::string_view prefix) {
    std::vector<fs::path> found;
    for (const fs::path& entry : FolderEntries(folder)) {
        const std::string name = entry.filename().string();
        // At least one digit must follow the prefix and nothing else may: for ttyS, ttyS0 passes,
        // while ttyS alone and ttySAC0 do not.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            found.push_back(entry);
    }
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return NumberBefore(a.filename().string(), b.filename().string());
    });
    return found;
}

} // namespace

SerialDevice ProbeSerialDevice(const std::string& path) {
    SerialDevice device{path};
    // Probe sets the error number to 0 before it tries the device, so no older value remains.
    device.state = SerialLine::Probe(path, device.errorNumber);
    return device;
}

std::vector<SerialDevice> FindSerialDevices(const std::string& devFolder) {
    std::vector<SerialDevice> devices;
    // Resolved paths of the devices listed by their by-id names. Those names are links, so both
    // sides must be resolved before they can be compared with a node such as /dev/ttyUSB0.
    std::set<std::string> covered;

    std::vector<fs::path> byId = FolderEntries(fs::path(devFolder) / "serial" / "by-id");
    // A folder is read in no particular order; sorting keeps the list the same from call to call.
    std::sort(byId.begin(), byId.end());
    for (const fs::path& name : byId) {
        SerialDevice device = ProbeSerialDevice(name.string());
        if (device.state == SerialOpenFailure::Missing)
            continue; // a link left behind by a device that is gone
        // Recorded in whatever state the device is, so one that is busy or forbidden under its
        // by-id name does not return as a plain node.
        covered.insert(CanonicalOrSelf(name));
        devices.push_back(device);
    }

    for (std::string_view prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        const bool onlyTerminals = prefix == "ttyS";
        for (const fs::path& node : NumberedNodes(devFolder, prefix)) {
            if (covered.count(CanonicalOrSelf(node)))
                continue;
            SerialDevice device = ProbeSerialDevice(node.string());
            // Matters for ttyS nodes only: with NoPermission, ttyS0 is dropped but ttyUSB0 stays
            // in the list with that state.
            const bool answers =
                device.state == SerialOpenFailure::None || device.state == SerialOpenFailure::Busy;
            if (device.state == SerialOpenFailure::Missing ||
                device.state == SerialOpenFailure::NotATerminal || (onlyTerminals && !answers))
                continue;
            devices.push_back(device);
        }
    }
    return devices;
}
