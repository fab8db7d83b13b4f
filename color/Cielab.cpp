// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/Cielab.h"

#include <cmath>

namespace {

// Turns a reflectance spectrum into CIELAB: each of the three weight spectra is reduced to its
// ratio to white, passed through the cube-root function and combined into L, a and b. The result
// also records the conditions it was computed under, joined from the spectrum and the weighting
// table.
float LabFunction(float t) {
    // The linear branch includes the limit itself.
    if (t > 0.008856f)
        return std::cbrt(t);
    return 7.787f * t + 16.0f / 116.0f;
}

// The sum of the weights is what a reflectance of 1 everywhere would give, so perfect white has
// ratio 1. All-zero weights give 0 instead of a division by zero.
float Ratio(const Spectrum& weights, const float* reflectance) {
    const float tristimulus = DotProduct(weights.Values(), reflectance, SpectrumSize);
    const float white = weights.GetSum();
    return white != 0.0f ? tristimulus / white : 0.0f;
}

} // namespace

ColorResult ComputeCielab(const TaggedSpectrum& spectrum, const WeightingTable& weights) {
    const float fx = LabFunction(Ratio(weights.Wx(), spectrum.values));
    const float fy = LabFunction(Ratio(weights.Wy(), spectrum.values));
    const float fz = LabFunction(Ratio(weights.Wz(), spectrum.values));
    ColorResult result;
    result.conditions =
        MeasurementConditions(spectrum.filter, spectrum.whiteBase, weights.GetIlluminant(),
                              weights.GetDxxTemperature(), weights.GetObserver());
    result.L = 116.0f * fy - 16.0f;
    result.a = 500.0f * (fx - fy);
    result.b = 200.0f * (fy - fz);
    return result;
}
