// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DeviceHolder.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Resolves the path to its canonical form, then compares it with the target of each descriptor
// link under the numeric folders of /proc, stopping at the first match. The name is read up to the
// first blank, so a command name "my tool" comes back as "my".
DeviceHolder FindDeviceHolder(const std::string& devicePath) {
    std::error_code ec;
    const fs::path device = fs::canonical(devicePath, ec);
    if (ec)
        return {};
    for (fs::directory_iterator process("/proc", ec), end; !ec && process != end;
         process.increment(ec)) {
        const std::string pid = process->path().filename().string();
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0])))
            continue;
        // Kept apart from ec, which the outer loop tests: an unreadable fd folder skips this
        // process instead of ending the search.
        std::error_code fdError;
        for (fs::directory_iterator fd(process->path() / "fd", fdError), fdEnd;
             !fdError && fd != fdEnd; fd.increment(fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd->path(), linkError) != device)
                continue;
            std::string name;
            std::ifstream(process->path() / "comm") >> name;
            return {std::stoi(pid), name};
        }
    }
    return {};
}
