// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six-entry condition list of the USB instrument and the program's condition codes: filter,
// white base, illuminant, Dxx temperature, observer, density standard, in the instrument's words.

#include <string>

#include "color/MeasurementConditions.h"

class OrbInterfaceString;

// The list as the instrument reported it, in program codes. A missing entry reads as empty;
// an illuminant other than Dxx has the temperature number 65.
MeasurementConditions ConditionsFromUsbList(const OrbInterfaceString& list);

// Appends the six entries that write these conditions. The filter entry stays empty, which
// leaves the instrument's filter as it is; reportedTemperature is entry 3 of the list the
// instrument reports now, used for the Dxx illuminants.
void AppendUsbConditions(int densityStandard, int whiteBase, int illuminant, int observer,
                         const std::string& reportedTemperature, OrbInterfaceString& list);

// Entry 3 of a reported list, empty when it has none.
std::string UsbTemperatureEntry(const OrbInterfaceString& list);

// The illuminant codes that carry a Dxx temperature, and the one the operator's Dxx is set as.
inline bool IsDxxIlluminant(int code) {
    return code >= 16 && code <= 23;
}
constexpr int DxxIlluminantCode = 16;

// Whether two illuminants with their Dxx temperatures are the same to the operator.
bool SameIlluminant(int a, int aTemperature, int b, int bTemperature);
