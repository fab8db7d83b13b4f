// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which process holds a device open, as /proc tells it: for the message about a serial port in
// use. Only processes whose descriptors this user may read are seen (all of them for root).

#include <string>

struct DeviceHolder {
    int pid = 0;      // 0: none found
    std::string name; // the process's command name (/proc/PID/comm)
};

// The first process found with a descriptor on devicePath (symbolic links resolved).
DeviceHolder FindDeviceHolder(const std::string& devicePath);
