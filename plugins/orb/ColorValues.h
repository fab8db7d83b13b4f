// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the simulated instrument computes from a measured reflectance spectrum: colour vectors
// and densities, under the conditions the user set. Unsupported conditions throw the component
// library's Exception, as a real instrument would refuse them.

#include "ktimanager/Measurement.h"

#include <vector>

namespace petrel {

// The three components of reflectance in the colour space "ColorSpaceDescription.Type" under the
// illuminant and observer of conditions. Throws for a spectrum of fewer than 36 values.
std::vector<float> ColorVectorOf(const std::vector<float>& reflectance,
                                 const kti::KTMeasureConditions& conditions);

// The density for "Colorimetric.DensityFilterMode", relative to paper when
// "Colorimetric.WhiteBase" is "Paper" and to a perfect white otherwise.
float DensityOf(const std::vector<float>& reflectance, const std::vector<float>& paper,
                const kti::KTMeasureConditions& conditions);

} // namespace petrel
