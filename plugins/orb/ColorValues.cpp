// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/orb/ColorValues.h"

#include "color/Cielab.h"
#include "color/Illuminant.h"
#include "color/Observer.h"
#include "color/Spectrum.h"
#include "color/Weighting.h"
#include "ktimanager/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace petrel {
namespace {

// Turns a reflectance spectrum into a colour vector or a density, steered by the strings in the
// measure conditions. For a colour, the illuminant and observer names select a weighting table;
// the sample and the perfect white go through that same table, and the requested space is worked
// out from the two results. A density uses no illuminant: sample and white are weighted with a
// filter band, and the logarithm of their ratio is the result. Nothing is kept between calls, so
// the same input gives the same output.
struct Tristimulus {
    double X, Y, Z;
};

Spectrum GridSpectrum(const std::vector<float>& values) {
    // The constructor receives a bare pointer without a length, so a short vector has to be
    // refused before the call; a longer one passes.
    if (values.size() < SpectrumSize)
        throw kti::OutOfBoundException();
    return Spectrum(values.data());
}

// Gives the daylight number in hundreds of kelvin from the part after the colon: "Dxx:5000" and
// "Dxx:50" both yield 50, "Dxx:6504" is rounded to 65, and "Dxx" alone falls back to 65.
int DaylightNumber(const kti::String& illumination) {
    const kti::String temperature = illumination.GetToken(1, ':');
    if (temperature.IsEmpty())
        return 65;
    // The temperature comes in kelvin (5000) or, from older setups, in hundreds of kelvin (50).
    double value = std::atof(temperature.GetCharPointer());
    if (value >= 1000)
        value /= 100;
    const int number = static_cast<int>(std::lround(value));
    // Text that is not a number comes out of atof as 0 and is refused here too. The limits are
    // inclusive and correspond to 4000 and 25000 kelvin.
    if (number < 40 || number > 250)
        throw kti::Exception("Daylight temperature out of range: " + temperature.StdString());
    return number;
}

// The second constructor argument is the daylight number, 0 for illuminants outside the daylight
// series. D55 and D75 have no constant of their own here and share IlluminantDxxFirst, told apart
// by that number alone.
IlluminantSpectrum IlluminantOf(const kti::String& illumination) {
    if (illumination == "A")
        return IlluminantSpectrum(IlluminantA, 0);
    if (illumination == "C")
        return IlluminantSpectrum(IlluminantC, 0);
    if (illumination == "D50")
        return IlluminantSpectrum(IlluminantD50, 50);
    if (illumination == "D55")
        return IlluminantSpectrum(IlluminantDxxFirst, 55);
    if (illumination == "D65")
        return IlluminantSpectrum(IlluminantD65, 65);
    if (illumination == "D75")
        return IlluminantSpectrum(IlluminantDxxFirst, 75);
    // Only the first three characters are compared because a temperature may follow them; the
    // names above must match in full.
    if (illumination.Mid(0, 3) == "Dxx")
        return IlluminantSpectrum(IlluminantDxxFirst,
                                  static_cast<std::int16_t>(DaylightNumber(illumination)));
    // The instrument's plain fluorescent lamp is the cool white F2.
    if (illumination == "F")
        return IlluminantSpectrum(IlluminantF1 + 1, 0);
    throw kti::Exception("Illumination not supported: " + illumination.StdString());
}

ObserverTable ObserverOf(const kti::String& observer) {
    if (observer == "TwoDegree")
        return ObserverTable(Observer2Degree);
    if (observer == "TenDegree")
        return ObserverTable(Observer10Degree);
    throw kti::Exception("Observer not supported: " + observer.StdString());
}

// Tristimulus values scaled so that the perfect white has Y = 100.
Tristimulus TristimulusOf(const Spectrum& reflectance, const WeightingTable& weights) {
    // Dividing by the sum of Wy takes the table's own magnitude out of the result: a reflectance
    // of 0.5 at every wavelength gives Y = 50 under any illuminant.
    const double scale = 100.0 / weights.Wy().GetSum();
    return {DotProduct(weights.Wx().Values(), reflectance.Values(), SpectrumSize) * scale,
            DotProduct(weights.Wy().Values(), reflectance.Values(), SpectrumSize) * scale,
            DotProduct(weights.Wz().Values(), reflectance.Values(), SpectrumSize) * scale};
}

// Same scale as in TristimulusOf for a reflectance of 1 everywhere, where each dot product shrinks
// to a plain sum. Y is then 100 by definition. Sample and white must come from the same table, or
// their ratios mean nothing.
Tristimulus WhiteOf(const WeightingTable& weights) {
    const double scale = 100.0 / weights.Wy().GetSum();
    return {weights.Wx().GetSum() * scale, 100.0, weights.Wz().GetSum() * scale};
}

// A neutral colour has no hue; rounding noise in a and b must not invent one.
double HueDegrees(double a, double b) {
    if (std::hypot(a, b) < 1e-3)
        return 0.0;
    // atan2 covers -180 to 180 degrees, while hue runs from 0 to 360: a = 0, b = -10 gives -90 and
    // is returned as 270.
    const double h = std::atan2(b, a) * 180.0 / std::numbers::pi;
    return h < 0 ? h + 360.0 : h;
}

// u' and v' of CIE 1976; those of the white for a black without light.
void UvPrime(const Tristimulus& c, const Tristimulus& white, double& u, double& v) {
    // A black makes the denominator 0, and the division would yield NaN. With the white in its
    // place, u - un and v - vn become 0 in the caller, and so do u* and v*.
    const Tristimulus& used = (c.X + 15 * c.Y + 3 * c.Z) > 0 ? c : white;
    const double d = used.X + 15 * used.Y + 3 * used.Z;
    u = 4 * used.X / d;
    v = 9 * used.Y / d;
}

double SrgbChannel(double linear) {
    // Colours outside the sRGB range are cut off per channel, which also keeps a negative base out
    // of pow. A linear 0.5 encodes to about 0.735 and returns about 187.5; nothing is rounded to
    // whole steps.
    linear = std::clamp(linear, 0.0, 1.0);
    const double encoded =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return 255.0 * encoded;
}

// Calculations stay in double up to this point; the casts are explicit because a braced list
// refuses narrowing.
std::vector<float> Floats(double a, double b, double c) {
    return {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)};
}

} // namespace

// Everything the spaces share is computed before the space name is looked at, so a bad illuminant,
// observer or spectrum throws first and an unknown space only at the very end.
std::vector<float> ColorVectorOf(const std::vector<float>& reflectance,
                                 const kti::KTMeasureConditions& conditions) {
    const Spectrum sample = GridSpectrum(reflectance);
    const WeightingTable weights(
        IlluminantOf(conditions.GetMeasureCondition("Colorimetric.Illumination")),
        ObserverOf(conditions.GetMeasureCondition("Colorimetric.Observer")));
    const Tristimulus c = TristimulusOf(sample, weights);
    const Tristimulus n = WhiteOf(weights);
    const kti::String space = conditions.GetMeasureCondition("ColorSpaceDescription.Type");

    TaggedSpectrum tagged;
    CopyVector(sample.Values(), tagged.values, SpectrumSize);
    // Uses the same weights as the tristimulus values. Its L also serves CIELuv and CIELChuv,
    // which define lightness by the same formula as CIELAB.
    const ColorResult lab = ComputeCielab(tagged, weights);

    double u, v, un, vn;
    UvPrime(c, n, u, v);
    UvPrime(n, n, un, vn);
    const double uStar = 13 * lab.L * (u - un);
    const double vStar = 13 * lab.L * (v - vn);

    if (space == "CIEXYZ")
        return Floats(c.X, c.Y, c.Z);
    if (space == "CIExyY") {
        // A black has no chromaticity and would divide by 0, so it takes x and y from the white
        // but keeps its own Y of 0.
        const Tristimulus& used = c.X + c.Y + c.Z > 0 ? c : n;
        const double sum = used.X + used.Y + used.Z;
        return Floats(used.X / sum, used.Y / sum, c.Y);
    }
    if (space == "CIELab")
        return Floats(lab.L, lab.a, lab.b);
    if (space == "CIELCh")
        return Floats(lab.L, std::hypot(lab.a, lab.b), HueDegrees(lab.a, lab.b));
    if (space == "CIELuv")
        return Floats(lab.L, uStar, vStar);
    if (space == "CIELChuv")
        return Floats(lab.L, std::hypot(uStar, vStar), HueDegrees(uStar, vStar));
    if (space == "CIEuvY1976")
        return Floats(u, v, c.Y);
    // The 1960 diagram has the same u as that of 1976, and its v is two thirds of v'.
    if (space == "CIEuvY1960")
        return Floats(u, v * 2 / 3, c.Y);
    // Each value is a percentage of the white. Y needs no division because the white's Y is
    // already 100.
    if (space == "RxRyRz")
        return Floats(100 * c.X / n.X, c.Y, 100 * c.Z / n.Z);
    if (space == "HunterLab") {
        const double y = c.Y / n.Y;
        // Both a and b are divided by the square root of y below, so a black has to leave here.
        if (y <= 0)
            return Floats(0, 0, 0);
        // The factors follow the white in use: with n.X + n.Y = 198.04, ka is exactly 175. A
        // neutral sample has equal ratios to the white in X, Y and Z, which makes a and b 0; at y
        // = 0.25 its L is 50.
        const double ka = 175.0 / 198.04 * (n.X + n.Y);
        const double kb = 70.0 / 218.11 * (n.Y + n.Z);
        return Floats(100 * std::sqrt(y), ka * (c.X / n.X - y) / std::sqrt(y),
                      kb * (y - c.Z / n.Z) / std::sqrt(y));
    }
    if (space == "RGB") {
        // The matrix expects a white of Y = 1, not 100.
        const double x = c.X / 100, y = c.Y / 100, z = c.Z / 100;
        return Floats(SrgbChannel(3.2406 * x - 1.5372 * y - 0.4986 * z),
                      SrgbChannel(-0.9689 * x + 1.8758 * y + 0.0415 * z),
                      SrgbChannel(0.0557 * x - 0.2040 * y + 1.0570 * z));
    }
    throw kti::Exception("Colour space not supported: " + space.StdString());
}

namespace {

// Spectral response of a density filter: a band around its centre, narrower for the
// narrow-band standard; the visual (black) filter follows the 2-degree luminosity curve.
std::vector<double> FilterResponse(const kti::String& mode, const kti::String& standard) {
    std::vector<double> response(SpectrumSize);
    if (mode == "Black") {
        const ObserverTable observer(Observer2Degree);
        for (int i = 0; i < SpectrumSize; ++i)
            response[i] = observer.Y()[i];
        return response;
    }
    double centre;
    if (mode == "Cyan")
        centre = 640; // cyan ink absorbs red light
    else if (mode == "Magenta")
        centre = 540;
    else if (mode == "Yellow")
        centre = 440;
    else
        throw kti::Exception("Density filter mode not supported: " + mode.StdString());
    // The width is the standard deviation of a Gaussian. At 560, the magenta band still responds
    // with about 0.73 at width 25 but only 0.25 at width 12. A standard other than "DINNB", even
    // an empty one, takes the wide band.
    const double width = standard == "DINNB" ? 12 : 25;
    for (int i = 0; i < SpectrumSize; ++i) {
        const double d = (SpectrumWavelength(i) - centre) / width;
        response[i] = std::exp(-0.5 * d * d);
    }
    return response;
}

// The height of the response curve does not matter, since it cancels in the ratio. A sample
// returning a tenth of the white's light has density 1, a hundredth density 2; one brighter than
// the white gets a negative density.
double FilterDensity(const Spectrum& sample, const Spectrum& white, const kti::String& mode,
                     const kti::String& standard) {
    const std::vector<double> response = FilterResponse(mode, standard);
    double measured = 0, reference = 0;
    for (int i = 0; i < SpectrumSize; ++i) {
        measured += response[i] * sample[i];
        reference += response[i] * white[i];
    }
    // A reading at or below the noise floor shows as the densest value the instrument reports.
    constexpr double MaximumDensity = 5.0;
    // Also keeps a zero reference out of the division and a zero or negative reading out of the
    // logarithm.
    if (reference <= 0 || measured <= reference * std::pow(10.0, -MaximumDensity))
        return MaximumDensity;
    return -std::log10(measured / reference);
}

} // namespace

float DensityOf(const std::vector<float>& reflectance, const std::vector<float>& paper,
                const kti::KTMeasureConditions& conditions) {
    const Spectrum sample = GridSpectrum(reflectance);
    Spectrum white;
    white.Fill(1.0f);
    // The paper is looked at only in this case, so an empty one does no harm otherwise; here,
    // fewer than SpectrumSize values throw.
    if (conditions.GetMeasureCondition("Colorimetric.WhiteBase") == "Paper")
        white = GridSpectrum(paper);
    const kti::String standard = conditions.GetMeasureCondition("Colorimetric.DensityStandard");
    const kti::String mode = conditions.GetMeasureCondition("Colorimetric.DensityFilterMode");

    if (mode == "Max" || mode == "Auto") {
        const double cyan = FilterDensity(sample, white, "Cyan", standard);
        const double magenta = FilterDensity(sample, white, "Magenta", standard);
        const double yellow = FilterDensity(sample, white, "Yellow", standard);
        const double highest = std::max({cyan, magenta, yellow});
        // Automatic selection reads a near-neutral sample through the visual filter.
        const double spread = highest - std::min({cyan, magenta, yellow});
        // Densities of 1.20, 1.15 and 1.18 spread by 0.05, so "Auto" goes to the visual filter;
        // 1.20, 0.40 and 0.30 spread by 0.90 and return 1.20, as "Max" does for both.
        if (mode == "Auto" && spread < 0.1)
            return static_cast<float>(FilterDensity(sample, white, "Black", standard));
        return static_cast<float>(highest);
    }
    return static_cast<float>(FilterDensity(sample, white, mode, standard));
}

} // namespace petrel
