// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/Weighting.h"

namespace {

// Multiplies each of the observer's three curves by the illuminant's power, wavelength by
// wavelength, and keeps the products together with the codes they came from. The default table is
// built once and then shared by reference.
Spectrum Weighted(const Spectrum& matching, const Spectrum& power) {
    float product[SpectrumSize];
    MultiplyVectors(matching.Values(), power.Values(), product, SpectrumSize);
    return Spectrum(product);
}

} // namespace

WeightingTable::WeightingTable(const IlluminantSpectrum& illuminantSpectrum,
                               const ObserverTable& observerTable)
    : wx(Weighted(observerTable.X(), illuminantSpectrum.Power())),
      wy(Weighted(observerTable.Y(), illuminantSpectrum.Power())),
      wz(Weighted(observerTable.Z(), illuminantSpectrum.Power())),
      observer(observerTable.GetCode()), illuminant(illuminantSpectrum.GetCode()),
      dxxTemperature(illuminantSpectrum.GetDxxTemperature()) {}

// The function-local static is built on the first call, so another static initialiser that calls
// this early still gets a finished table.
const WeightingTable& DefaultWeightingTable() {
    static const WeightingTable table(IlluminantSpectrum(IlluminantD65, 65),
                                      ObserverTable(Observer2Degree));
    return table;
}

namespace {
// Build it before main() so that the first colour name costs nothing.
[[maybe_unused]] const WeightingTable& builtBeforeMain = DefaultWeightingTable();
} // namespace
