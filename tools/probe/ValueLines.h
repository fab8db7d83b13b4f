// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of one group of a measurement as a line of text: as the measurement cycle asks for
// them and as the program types them.

#include <cstdint>
#include <string>

#include "tools/probe/ProbeOptions.h"

class DeviceAccess;

// The decimals of the first function of the catalogue with this kind and code; two when it
// names none.
int CatalogueDecimals(ValueKind kind, int code);

// "KIND:CODE", then a tab before each value. False when the request failed.
bool ValueLine(DeviceAccess& access, std::uint8_t number, const ValueGroup& group,
               std::string& line);
