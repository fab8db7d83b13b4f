// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Relative spectral power of the illuminants named by the measurement conditions.

#include <cstdint>

#include "color/Spectrum.h"

// Illuminant codes with spectral data.
constexpr int IlluminantA = 0;
constexpr int IlluminantC = 1;
constexpr int IlluminantD65 = 2;
constexpr int IlluminantD50 = 3;
constexpr int IlluminantDxxFirst = 16; // CIE daylight of the Dxx temperature number
constexpr int IlluminantDxxLast = 23;
constexpr int IlluminantF1 = 24;
constexpr int IlluminantF12 = 35;

class IlluminantSpectrum {
public:
    // Codes without data (Il1 to Il4 among them) give a zero spectrum. The Dxx number is the
    // nominal colour temperature in hundreds of kelvin and matters only for codes 16 to 23.
    IlluminantSpectrum(int code, std::int16_t dxxTemperature);

    int GetCode() const { return code; }
    std::int16_t GetDxxTemperature() const { return dxxTemperature; }
    const Spectrum& Power() const { return power; }

private:
    int code;
    std::int16_t dxxTemperature;
    Spectrum power;
};

// The daylight correlated colour temperature in kelvin for a Dxx number: the nominal value
// corrected for the change of the radiation constant c2 from 1.4380 to 1.4388 cm K.
double DaylightTemperature(int dxxTemperature);

// CIE daylight on the spectral grid for a correlated colour temperature in kelvin.
Spectrum DaylightSpectrum(double kelvin);
