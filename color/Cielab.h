// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CIELAB of a measured reflectance spectrum.

#include <cstdint>

#include "color/MeasurementConditions.h"
#include "color/Spectrum.h"
#include "color/Weighting.h"

// 36 reflectance factors (1 = perfect white) with the filter and white base they were taken with.
struct TaggedSpectrum {
    std::int32_t filter = MeasurementConditions::NotSet;
    std::int32_t whiteBase = 1;
    float values[SpectrumSize] = {};
};

struct ColorResult {
    // Filter and white base of the spectrum; illuminant, Dxx number and observer of the weighting
    // table; no density standard.
    MeasurementConditions conditions;
    float L = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
};

// Relative to the weighting table's own white point (the sums of its three weights).
ColorResult ComputeCielab(const TaggedSpectrum& spectrum, const WeightingTable& weights);
