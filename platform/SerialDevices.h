// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial devices of this machine, so that the operator can choose the device behind a port
// by name instead of guessing it.

#include "platform/SerialLine.h"

#include <string>
#include <vector>

struct SerialDevice {
    std::string path;
    // None when it opens as a terminal now.
    SerialOpenFailure state = SerialOpenFailure::None;
    int errorNumber = 0; // for SerialOpenFailure::Other
};

// Opens the device briefly without taking it over. Busy when another program, or another line
// of ours, holds it.
SerialDevice ProbeSerialDevice(const std::string& path);

// The devices under devFolder (normally /dev): the stable names of serial/by-id first, then
// ttyUSB*, ttyACM* and ttyS* in number order. A device that a by-id name already stands for is
// not listed again. USB and ACM devices exist only while plugged in, so they are listed even
// when they cannot be opened; of the ttyS* nodes, which the kernel makes whether or not a UART
// is behind them, only those that answer as terminals or are busy.
std::vector<SerialDevice> FindSerialDevices(const std::string& devFolder = "/dev");
