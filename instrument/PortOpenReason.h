// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a serial port did not open, in the operator's words: what the system reported (missing
// device, not a terminal, permission denied, in use, with the process that holds it where /proc
// says so) and what to do about it. For the box that names the port.

#include <string>

class SerialLine;

// The reason after "COM1 (/dev/ttyS0): ", from the failed Open of line on devicePath.
std::string PortOpenReason(const SerialLine& line, const std::string& devicePath);
