// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Translation between the six-text conditions list that crosses the library boundary and the
// component library's key/value conditions, and the code tables of colour values and densities.

#include "ktimanager/Measurement.h"
#include "ktimanager/String.h"

class OrbInterfaceString;

namespace ConditionKey {
inline constexpr const char* Filter = "Physical.Filter";
inline constexpr const char* WhiteBase = "Colorimetric.WhiteBase";
inline constexpr const char* Illumination = "Colorimetric.Illumination";
inline constexpr const char* Observer = "Colorimetric.Observer";
inline constexpr const char* DensityStandard = "Colorimetric.DensityStandard";
inline constexpr const char* DensityFilterMode = "Colorimetric.DensityFilterMode";
inline constexpr const char* ColorSpaceType = "ColorSpaceDescription.Type";
} // namespace ConditionKey

// Appends filter, white base, illuminant, Dxx temperature (empty when none), observer and
// density standard to list.
void AppendConditions(const kti::KTMeasureConditions& conditions, OrbInterfaceString& list);

// Writes slots 0 to 5 of list into conditions; an empty slot 0 keeps the filter. Throws the
// component library's out-of-bound error when list holds fewer than six entries.
void ApplyConditions(const OrbInterfaceString& list, kti::KTMeasureConditions& conditions);

// The "ColorSpaceDescription.Type" value of a colour-system code; empty for an unknown code.
kti::String ColorSpaceOfCode(unsigned long code);

// The density filter names in the order of their codes 0 to 3.
inline constexpr const char* DensityFilters[4] = {"Black", "Cyan", "Magenta", "Yellow"};

// The filter whose density equals the automatic density within 0.0001, else "Auto".
kti::String AutomaticFilter(const float densities[4], float automatic);

// The code of a filter-mode text: 0 to 5 for "Black" to "Auto", 0 for anything else.
unsigned long DensityFilterCode(const kti::String& filter);
