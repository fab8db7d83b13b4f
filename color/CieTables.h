// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The published CIE tables on the 36-sample grid (380 to 730 nm in 10-nm steps), compiled in
// from color/data/*.csv.

namespace cie {

constexpr int GridSize = 36;

extern const float Observer2X[GridSize];
extern const float Observer2Y[GridSize];
extern const float Observer2Z[GridSize];
extern const float Observer10X[GridSize];
extern const float Observer10Y[GridSize];
extern const float Observer10Z[GridSize];

extern const float IlluminantA[GridSize];
extern const float IlluminantC[GridSize];
extern const float IlluminantD65[GridSize];
extern const float IlluminantD50[GridSize];

extern const float DaylightS0[GridSize];
extern const float DaylightS1[GridSize];
extern const float DaylightS2[GridSize];

// F1 to F12 as 10-nm band values.
extern const float* const Fluorescent[12];

} // namespace cie
