// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tristimulus weighting tables: observer colour-matching functions times illuminant power.

#include <cstdint>

#include "color/Illuminant.h"
#include "color/Observer.h"
#include "color/Spectrum.h"

class WeightingTable {
public:
    WeightingTable(const IlluminantSpectrum& illuminant, const ObserverTable& observer);

    const Spectrum& Wx() const { return wx; }
    const Spectrum& Wy() const { return wy; }
    const Spectrum& Wz() const { return wz; }
    int GetObserver() const { return observer; }
    int GetIlluminant() const { return illuminant; }
    std::int16_t GetDxxTemperature() const { return dxxTemperature; }

private:
    // The cached sums of the three are the white point.
    Spectrum wx;
    Spectrum wy;
    Spectrum wz;
    int observer;
    int illuminant;
    std::int16_t dxxTemperature;
};

// D65 and the 2° observer, built during static initialisation and never changed.
const WeightingTable& DefaultWeightingTable();
