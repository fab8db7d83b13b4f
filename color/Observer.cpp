// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/Observer.h"

#include "color/CieTables.h"

// Copies the three colour-matching curves of the chosen observer from the compiled-in tables; for
// another code they stay at zero, though the code is kept.
ObserverTable::ObserverTable(int code) : code(code) {
    if (code == Observer2Degree) {
        x = Spectrum(cie::Observer2X);
        y = Spectrum(cie::Observer2Y);
        z = Spectrum(cie::Observer2Z);
    } else if (code == Observer10Degree) {
        x = Spectrum(cie::Observer10X);
        y = Spectrum(cie::Observer10Y);
        z = Spectrum(cie::Observer10Z);
    }
}
