// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo's samples: reflectance curves of a few real-looking objects (a white tile, saturated
// and pastel colours, a grey, a black) measured in turn, each with the standard it is compared
// against, and every value the instrument reports computed from them for D65 and the 2 degree
// observer, so that all of them agree with each other.

#include <string>

namespace demo {

constexpr int SpectrumPoints = 36; // 380 to 730 nm in steps of 10 nm

struct Sample {
    std::string name;
    double reflectance[SpectrumPoints]; // 1 = perfect white
    double reference[SpectrumPoints];   // the standard the differences are taken against
};

int SampleCount();
// The sample of a stored measurement (numbers from 1), the samples in turn.
const Sample& SampleOf(int measurementNumber);

struct Tristimulus {
    double X = 0;
    double Y = 0;
    double Z = 0;
};
Tristimulus XYZ(const double* reflectance);
Tristimulus WhitePoint();

// The three values of a colour system by its protocol code (0 xyY, 1 CIELAB, 2 CIE LCh(ab),
// 3 CIELUV, 4 XYZ, 5 RxRyRz, 6 Hunter Lab, 7 Helmholtz, 11 and 12 as 1 and 2, 13 CIE LCh(uv),
// 99 RGB); false for another code.
bool ColourValues(const double* reflectance, int system, float out[3]);
// Sample minus reference in the system, then the length of the three (dE): never negative.
bool DifferenceValues(const Sample& sample, int system, float out[4]);
// Whiteness, tint, yellowness and colour-difference indices by their protocol code.
bool IndexValue(const Sample& sample, int code, float& out);
// Visual, cyan, magenta and yellow density of the reflectance.
void Densities(const double* reflectance, float out[4]);
// Curve 0 reflectance, 1 density, 2 K/S, 3 the reference's reflectance.
bool SpectrumValues(const Sample& sample, int curve, float out[SpectrumPoints]);

} // namespace demo
