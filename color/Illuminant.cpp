// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/Illuminant.h"

#include "color/CieTables.h"

// Supplies the spectral power of an illuminant code, either from a compiled-in table or, for the
// Dxx codes, computed as CIE daylight. The Dxx number is first turned into kelvin here, 65
// becoming about 6503.6, and DaylightSpectrum then builds the curve from that temperature.
double DaylightTemperature(int dxxTemperature) {
    return dxxTemperature * 100.0556328233658;
}

Spectrum DaylightSpectrum(double t) {
    // Chromaticity of CIE daylight: one polynomial in 1/T below 7000 K, another from there on.
    const double xD = t < 7000.0
                          ? -4.607e9 / (t * t * t) + 2.9678e6 / (t * t) + 99.11 / t + 0.244063
                          : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 247.48 / t + 0.23704;
    const double yD = -3.0 * xD * xD + 2.87 * xD - 0.275;
    // Common denominator of the two factors that weight S1 and S2 against S0.
    const double m = 0.0241 + 0.2562 * xD - 0.7341 * yD;
    const double m1 = (-1.3515 - 1.7703 * xD + 5.9114 * yD) / m;
    const double m2 = (0.03 - 31.4424 * xD + 30.0717 * yD) / m;
    float values[SpectrumSize];
    // The sum is formed in double precision and rounded to float once per sample.
    for (int i = 0; i < SpectrumSize; ++i)
        values[i] = static_cast<float>(m2 * cie::DaylightS2[i] + m1 * cie::DaylightS1[i] +
                                       cie::DaylightS0[i]);
    return Spectrum(values);
}

IlluminantSpectrum::IlluminantSpectrum(int code, std::int16_t dxxTemperature)
    : code(code), dxxTemperature(dxxTemperature) {
    // Codes that match no branch leave the power at the zero spectrum it was constructed with.
    switch (code) {
    case IlluminantA:
        power = Spectrum(cie::IlluminantA);
        break;
    case IlluminantC:
        power = Spectrum(cie::IlluminantC);
        break;
    case IlluminantD65:
        power = Spectrum(cie::IlluminantD65);
        break;
    case IlluminantD50:
        power = Spectrum(cie::IlluminantD50);
        break;
    default:
        // A Dxx number of 0 or less names no temperature (and would divide by zero).
        if (code >= IlluminantDxxFirst && code <= IlluminantDxxLast && dxxTemperature > 0)
            power = DaylightSpectrum(DaylightTemperature(dxxTemperature));
        else if (code >= IlluminantF1 && code <= IlluminantF12)
            power = Spectrum(cie::Fluorescent[code - IlluminantF1]);
        break;
    }
}
