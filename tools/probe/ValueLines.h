#pragma once
// The values of one group of a measurement as a line of text: as the measurement cycle asks for
// them and as the program types them.

#include <cstdint>
#include <string>

#include "tools/probe/ProbeOptions.h"

class DeviceAccess;

// The decimals the function catalogue gives a value of this kind and code; two when it names
// none or differs by instrument.
int CatalogueDecimals(ValueKind kind, int code);

// "KIND:CODE", then a tab before each value. False when the request failed.
bool ValueLine(DeviceAccess& access, std::uint8_t number, const ValueGroup& group,
               std::string& line);
