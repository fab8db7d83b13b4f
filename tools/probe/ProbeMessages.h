// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tarvolin-probe tells the operator when a port does not open or an instrument's answer
// fails: the port as given, the reason, and what to do about it.

#include <string>

#include "instrument/TRXProtokoll.h"
#include "platform/SerialLine.h"

// "COM2 (/dev/ttyUSB0)" for a port of the settings, the path alone for a path.
std::string PortLabel(const std::string& given, const std::string& devicePath);

std::string OpenFailureMessage(const std::string& label, SerialOpenFailure failure,
                               int errorNumber);

// What the serial search tries on the port, and how long it takes when nothing answers.
std::string SearchMessage(const std::string& label);

// The reason of the last failed command of a serial instrument.
std::string ExchangeFaultText(const TRXProtokoll& library);
