// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/ColorNameClass.h"

#include <cmath>

namespace {

// Sorts a CIELAB colour into a name class. ColorNameClass compares the chroma with a limit that
// falls as lightness rises; colours above it are sorted by whole-degree hue, in some sectors also
// by chroma and lightness, and the rest by lightness alone.
int ChromaticClass(int h, float chroma, float L) {
    if (h >= 300 && h <= 334)
        return 1;
    if (h >= 260 && h <= 299)
        return 2;
    if (h >= 210 && h <= 259)
        return 3;
    if (h >= 175 && h <= 209)
        return 4;
    if (h >= 135 && h <= 174)
        return 5;
    if (h >= 110 && h <= 134)
        return chroma < 50 && L < 50 ? 6 : 7;
    if (h >= 80 && h <= 109) {
        if (chroma < 50 && L >= 65)
            return 8;
        if (chroma < 70 && L < 65)
            return h >= 90 ? 6 : 9;
        return 10;
    }
    if (h >= 45 && h <= 79) {
        if (chroma < 70 && L >= 65)
            return 8;
        return chroma < 70 ? 9 : 11;
    }
    if (h >= 20 && h <= 44) {
        if (chroma < 40 && L < 50)
            return 9;
        if (chroma < 55 && L < 65 && h > 35)
            return 9;
        return 12;
    }
    // Red hues around the zero point, 0 to 19 and 335 to 360, match no sector above.
    return 0;
}

int AchromaticClass(float L) {
    if (L > 30 && L <= 80)
        return 14;
    if (L >= 0 && L <= 30)
        return 15;
    return 13;
}

} // namespace

int HueDegrees(float a, float b) {
    if (a == 0.0f) {
        if (b > 0.0f)
            return 90;
        if (b < 0.0f)
            return 270;
        return -1;
    }
    // The arc tangent covers only -90 to 90 degrees and the cast cuts toward zero, so the signs of
    // a and b pick the half turn: a = b = -1 gives 45 + 180 = 225, a = 1 with b = -1 gives -45 +
    // 360 = 315.
    const int angle = static_cast<int>(std::atan(static_cast<double>(b) / a) * 57.295780490442965);
    if (a < 0.0f)
        return angle + 180;
    if (b < 0.0f)
        return angle + 360; // a tiny negative b cuts to 0 and gives 360
    return angle;
}

int ColorNameClass(float L, float a, float b) {
    const float chroma = std::sqrt(a * a + b * b);
    // The thresholds use single-precision factors: at L = 50 the limit falls just below 8.
    const float q = 1.0f / 75.0f;
    const float p = 0.04f;
    // Both branches meet at 7 for L = 75; the limit runs from 10 at L = 0 to 5 at L = 100.
    double threshold = L <= 75 ? 10.0 - 3.0 * L * q : 7.0 - 2.0 * (L - 75.0) * p;
    const int h = HueDegrees(a, b);
    // Without a hue no sector can apply, so the limit is raised out of reach.
    if (h < 0)
        threshold = 1001.0;
    if (threshold < chroma)
        return ChromaticClass(h, chroma, L);
    return AchromaticClass(L);
}
