// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour-matching functions of the CIE standard observers.

#include "color/Spectrum.h"

// Observer codes of the measurement conditions.
constexpr int Observer2Degree = 0;
constexpr int Observer10Degree = 1;

class ObserverTable {
public:
    // Codes 0 (CIE 1931, 2°) and 1 (CIE 1964, 10°) have tables; any other code gives zeros.
    explicit ObserverTable(int code);

    static bool IsSupported(int code) {
        return code == Observer2Degree || code == Observer10Degree;
    }

    int GetCode() const { return code; }
    const Spectrum& X() const { return x; }
    const Spectrum& Y() const { return y; }
    const Spectrum& Z() const { return z; }

private:
    int code;
    Spectrum x;
    Spectrum y;
    Spectrum z;
};
