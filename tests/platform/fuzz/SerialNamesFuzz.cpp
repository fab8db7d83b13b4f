// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a device folder whose serial/by-id names, link targets and tty* nodes are
// arbitrary (links into nowhere, loops, odd bytes, endless digits) through FindSerialDevices.
// Every device found lies in the folder or behind one of its links, and none is listed twice.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <set>
#include <string>
#include <unistd.h>

#include "platform/SerialDevices.h"

namespace fs = std::filesystem;

namespace {

// A file name of the input's bytes: no "/" or NUL, never "." or "..".
std::string FileName(FuzzedDataProvider& in) {
    std::string name;
    for (char c : in.ConsumeRandomLengthString(60))
        if (c != '/' && c != '\0')
            name += c;
    if (name.empty() || name == "." || name == "..")
        name = "x" + name;
    return name;
}

const fs::path& Folder() {
    static const fs::path folder = [] {
        char name[] = "/tmp/serial-names-fuzz-XXXXXX";
        return fs::path(::mkdtemp(name));
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const fs::path dev = Folder() / "dev";
    std::error_code ec;
    fs::remove_all(dev, ec);
    fs::create_directories(dev / "serial" / "by-id", ec);
    const char* nodes[] = {"ttyUSB", "ttyACM", "ttyS"};
    for (int i = in.ConsumeIntegralInRange(0, 12); i > 0 && in.remaining_bytes() > 0; --i) {
        const int kind = in.ConsumeIntegralInRange(0, 3);
        const bool byId = in.ConsumeBool();
        fs::path where = byId ? dev / "serial" / "by-id" / FileName(in)
                              : dev / (nodes[in.ConsumeIntegralInRange(0, 2)] +
                                       in.ConsumeRandomLengthString(30));
        if (where.filename().string().find('/') != std::string::npos || !where.has_filename())
            continue;
        switch (kind) {
        case 0:
            std::ofstream(where) << "x";
            break;
        case 1:
            fs::create_directory(where, ec);
            break;
        default: {
            std::string target = in.ConsumeRandomLengthString(80);
            target.erase(std::remove(target.begin(), target.end(), '\0'), target.end());
            if (target.empty())
                target = "../../ttyUSB0";
            fs::create_symlink(target, where, ec);
        }
        }
    }
    std::set<std::string> seen;
    for (const SerialDevice& device : FindSerialDevices(dev.string())) {
        if (device.path.rfind(dev.string() + "/", 0) != 0)
            __builtin_trap(); // found outside the folder it was asked about
        if (!seen.insert(device.path).second)
            __builtin_trap();
    }
    return 0;
}
