// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include <gtest/gtest.h>

#include "color/Cielab.h"
#include "color/ColorNameClass.h"
#include "color/Illuminant.h"
#include "color/Observer.h"
#include "color/Spectrum.h"
#include "color/Weighting.h"

namespace {

// Checks the way from a spectrum to a colour class against fixed numbers. An illuminant and an
// observer, each built from a code, combine into a weighting table; a tagged spectrum weighted by
// it gives L, a and b, and those give the class. The tests run in that order, so when several fail
// the earliest one is closest to the cause. Codes without data travel through as zeros, not as
// errors. Spectra are indexed by band, and the integer division here sends a wavelength between
// two bands to the lower one.
int IndexOf(int nm) {
    return (nm - SpectrumFirstNm) / SpectrumStepNm;
}

// A spectrum has 36 bands: 36 * 0.5 = 18, and replacing one 0.5 by 2.5 adds 2. The sum is read
// before and after Set on the same object, so a cached sum that survived Set would still read 18.
TEST(Spectrum, SumIsCachedAndKeptInSinglePrecision) {
    Spectrum empty;
    EXPECT_EQ(empty.GetSum(), 0.0f);

    Spectrum filled;
    filled.Fill(0.5f);
    EXPECT_EQ(filled.GetSum(), 18.0f);
    filled.Set(3, 2.5f);
    EXPECT_EQ(filled.GetSum(), 20.0f);

    // In single precision each 1 added to 2^24 is lost; a double sum would give 2^24 + 35.
    float values[SpectrumSize];
    // The large value has to come first. Added after the ones it would meet 35 already collected,
    // and 35 + 2^24 rounds to 2^24 + 36, so nothing would be lost.
    values[0] = 16777216.0f;
    for (int i = 1; i < SpectrumSize; ++i)
        values[i] = 1.0f;
    EXPECT_EQ(Spectrum(values).GetSum(), 16777216.0f);
}

// Reference values of the published tables, to catch a shifted column or row.
TEST(SpectralTables, HoldThePublishedValues) {
    const ObserverTable two(Observer2Degree);
    const ObserverTable ten(Observer10Degree);
    EXPECT_FLOAT_EQ(two.X()[IndexOf(380)], 0.00137f);
    EXPECT_FLOAT_EQ(two.Y()[IndexOf(560)], 0.995f);
    EXPECT_FLOAT_EQ(two.Z()[IndexOf(450)], 1.77211f);
    EXPECT_EQ(two.Z()[IndexOf(650)], 0.0f);
    EXPECT_FLOAT_EQ(ten.X()[IndexOf(380)], 0.00016f);
    EXPECT_FLOAT_EQ(ten.Y()[IndexOf(560)], 0.99734f);
    EXPECT_EQ(ten.Z()[IndexOf(560)], 0.0f);

    struct Case {
        int code;
        int nm;
        float value;
    };
    const Case cases[] = {
        {IlluminantA, 380, 9.8f},
        {IlluminantA, 730, 216.12f},
        {IlluminantC, 560, 105.3f},
        {IlluminantC, 730, 64.4f},
        {IlluminantD65, 380, 50.0f},
        {IlluminantD65, 730, 69.9f},
        {IlluminantD50, 380, 24.5f},
        {IlluminantD50, 730, 86.6f},
        {24, 440, 22.36f},
        {25, 580, 21.76f},
        {30, 440, 22.92f},
        {30, 450, 11.85f},
        {33, 540, 41.31f},
        {34, 610, 42.59f},
        {35, 380, 0.75f},
        {35, 610, 52.95f},
        {35, 730, 0.25f},
    };
    for (const Case& c : cases) {
        // The 65 is the daylight number. The codes listed here have fixed spectra; the weighting
        // test below passes 0 with A and D65.
        const IlluminantSpectrum illuminant(c.code, 65);
        EXPECT_FLOAT_EQ(illuminant.Power()[IndexOf(c.nm)], c.value)
            << "illuminant " << c.code << " at " << c.nm << " nm";
    }
}

// A code without data gives an all-zero spectrum, whether it is negative, falls in a gap or lies
// past the highest tabled one: 36 is one more than 35, which has data above.
TEST(SpectralTables, CodesWithoutDataGiveZeros) {
    for (int code : {-1, 4, 8, 11, 15, 36}) {
        const IlluminantSpectrum illuminant(code, 65);
        EXPECT_EQ(illuminant.Power().GetSum(), 0.0f) << code;
    }
    // The CIE daylight polynomials divide by the temperature, so a number of zero or less has to
    // end in zeros before it reaches them.
    EXPECT_EQ(IlluminantSpectrum(IlluminantDxxFirst, 0).Power().GetSum(), 0.0f);
    EXPECT_EQ(IlluminantSpectrum(IlluminantDxxFirst, -5).Power().GetSum(), 0.0f);
    const ObserverTable custom(2);
    EXPECT_FALSE(ObserverTable::IsSupported(2));
    EXPECT_EQ(custom.X().GetSum() + custom.Y().GetSum() + custom.Z().GetSum(), 0.0f);

    // Zero weights must not turn into NaN.
    const WeightingTable zero(IlluminantSpectrum(2, 65), custom);
    TaggedSpectrum sample;
    for (float& v : sample.values)
        v = 0.5f;
    // With each ratio to the white point taken as 0, the formula itself gives L = 116 * (16 / 116)
    // - 16 = 0, and a and b are differences of equal terms.
    const ColorResult result = ComputeCielab(sample, zero);
    EXPECT_FLOAT_EQ(result.L, 0.0f);
    EXPECT_FLOAT_EQ(result.a, 0.0f);
    EXPECT_FLOAT_EQ(result.b, 0.0f);
}

TEST(Daylight, Dxx65MatchesTheD65Table) {
    // The number counts hundreds of kelvin and is corrected for the newer radiation constant: 6500
    // * 1.4388 / 1.4380 = 6503.6161.
    EXPECT_NEAR(DaylightTemperature(65), 6503.6161, 1e-4);
    const IlluminantSpectrum daylight(IlluminantDxxFirst, 65);
    const IlluminantSpectrum d65(IlluminantD65, 65);
    for (int i = 0; i < SpectrumSize; ++i)
        EXPECT_NEAR(daylight.Power()[i], d65.Power()[i], 0.1) << SpectrumWavelength(i) << " nm";
    // Daylight spectra are scaled to 100 at 560 nm, and exactly so, hence no tolerance. The getter
    // below returns the short number 65, not kelvin.
    EXPECT_EQ(daylight.Power()[IndexOf(560)], 100.0f);
    EXPECT_EQ(daylight.GetDxxTemperature(), 65);
}

TEST(Daylight, PolynomialSwitchesBetween69And70) {
    // At 410 nm the two chromaticity polynomials differ by 0.008 (N = 69) and 0.001 (N = 70);
    // expected: the polynomial for below 7000 K at 6903.8 K and the one from 7000 K at 7003.9 K.
    EXPECT_NEAR(IlluminantSpectrum(16, 69).Power()[IndexOf(410)], 99.98642f, 2e-4);
    EXPECT_NEAR(IlluminantSpectrum(23, 70).Power()[IndexOf(410)], 102.03835f, 2e-4);
}

TEST(Weighting, DefaultTableIsD65TwoDegree) {
    const WeightingTable& table = DefaultWeightingTable();
    // A perfect white reflects 1 in every band, so these sums are the white point. Relative to Y,
    // X is 1004.05 / 1056.74 = 0.950 and Z is 1150.01 / 1056.74 = 1.088, as expected of D65.
    EXPECT_NEAR(table.Wx().GetSum(), 1004.05f, 0.005f);
    EXPECT_NEAR(table.Wy().GetSum(), 1056.74f, 0.005f);
    EXPECT_NEAR(table.Wz().GetSum(), 1150.01f, 0.005f);
    EXPECT_EQ(table.GetIlluminant(), IlluminantD65);
    EXPECT_EQ(table.GetObserver(), Observer2Degree);
    EXPECT_EQ(table.GetDxxTemperature(), 65);
    // Comparing addresses shows that the default table is one shared object and not a new one for
    // each call.
    EXPECT_EQ(&table, &DefaultWeightingTable());

    const WeightingTable aTwo(IlluminantSpectrum(IlluminantA, 0), ObserverTable(Observer2Degree));
    EXPECT_NEAR(aTwo.Wx().GetSum(), 1184.7450f, 0.001f);
    EXPECT_NEAR(aTwo.Wz().GetSum(), 383.5173f, 0.001f);
    const WeightingTable d65ten(IlluminantSpectrum(IlluminantD65, 0),
                                ObserverTable(Observer10Degree));
    EXPECT_NEAR(d65ten.Wy().GetSum(), 1161.8763f, 0.001f);
}

// Expected values from an independent double-precision computation on the same CIE tables.
TEST(Cielab, MatchesAnIndependentComputation) {
    struct Case {
        const char* name;
        double (*reflectance)(double nm);
        float L, a, b;
        int colorClass;
    };
    // The curves are flat, a step up at a wavelength or a bump around one. Grey can be checked by
    // hand: 116 * cbrt(0.2) - 16 = 116 * 0.5848 - 16 = 51.837, with a and b 0 because all three
    // ratios are equal.
    const Case cases[] = {
        {"grey", [](double) { return 0.2; }, 51.8372f, 0.0f, 0.0f, 14},
        {"red", [](double nm) { return 0.05 + 0.75 / (1 + std::exp(-(nm - 600) / 15)); }, 50.9321f,
         53.5119f, 41.5456f, 12},
        {"blue", [](double nm) { return 0.1 + 0.6 * std::exp(-std::pow((nm - 450) / 40, 2)); },
         43.3063f, 34.6629f, -63.3530f, 2},
        {"yellow", [](double nm) { return 0.1 + 0.8 / (1 + std::exp(-(nm - 520) / 15)); }, 87.9540f,
         1.2981f, 77.3095f, 10},
        {"green", [](double nm) { return 0.05 + 0.5 * std::exp(-std::pow((nm - 530) / 35, 2)); },
         59.6756f, -74.1439f, 42.5634f, 5},
    };
    for (const Case& c : cases) {
        TaggedSpectrum sample;
        sample.filter = 3;
        sample.whiteBase = 0;
        for (int i = 0; i < SpectrumSize; ++i)
            sample.values[i] = static_cast<float>(c.reflectance(SpectrumWavelength(i)));
        const ColorResult lab = ComputeCielab(sample, DefaultWeightingTable());
        EXPECT_NEAR(lab.L, c.L, 0.005) << c.name;
        EXPECT_NEAR(lab.a, c.a, 0.005) << c.name;
        EXPECT_NEAR(lab.b, c.b, 0.005) << c.name;
        EXPECT_EQ(ColorNameClass(lab.L, lab.a, lab.b), c.colorClass) << c.name;
        // The result takes filter and white base from the sample, and illuminant, daylight number
        // and observer from the table. The density standard plays no part in the calculation and
        // stays -1.
        EXPECT_EQ(lab.conditions,
                  MeasurementConditions(3, 0, IlluminantD65, 65, Observer2Degree, -1))
            << c.name;
    }

    // The perfect white is exactly the table's own white point.
    TaggedSpectrum white;
    for (float& v : white.values)
        v = 1.0f;
    const ColorResult lab = ComputeCielab(white, DefaultWeightingTable());
    EXPECT_FLOAT_EQ(lab.L, 100.0f);
    // a and b are differences of nearly equal numbers, so rounding may leave a tiny rest; a
    // relative comparison with 0 would reject it.
    EXPECT_NEAR(lab.a, 0.0f, 1e-4);
    EXPECT_NEAR(lab.b, 0.0f, 1e-4);
}

TEST(Cielab, DarkSamplesUseTheLinearBranch) {
    TaggedSpectrum black;
    for (float& v : black.values)
        v = 0.005f;
    // 116 * (7.787 * 0.005 + 16 / 116) - 16 = 4.5165
    EXPECT_NEAR(ComputeCielab(black, DefaultWeightingTable()).L, 4.5165f, 1e-3);
}

TEST(ColorNameClass, SortsByHueChromaAndLightness) {
    // The half degree puts the angle in the middle of its whole degree, so rounding in the sine
    // and cosine cannot cut it to the degree before. 57.29578 is the number of degrees in a
    // radian.
    auto atHue = [](float L, int degrees, float chroma) {
        const double radians = (degrees + 0.5) / 57.295780490442965;
        return ColorNameClass(L, static_cast<float>(chroma * std::cos(radians)),
                              static_cast<float>(chroma * std::sin(radians)));
    };
    struct Case {
        float L, a, b;
        int expected;
    };
    // Below a chroma limit that falls as L rises, only lightness decides: 15 at L = 30 and darker,
    // 14 at 50 and 80, 13 just above 80. An L outside 0 to 100 gives 13.
    const Case cases[] = {
        {50, 7.9f, 0, 14},  {50, 8.1f, 0, 0}, // the threshold at L = 50 is 8
        {50, 20, -0.1f, 0}, {50, 20, 0, 0},   // h = 360 and h = 0
        {50, -10, 0, 4},                      // h = 180
        {80, 0, 0, 14},     {80.01f, 0, 0, 13}, {30, 0, 0, 15},  {0, 0, 0, 15}, {-1, 0, 0, 13},
        {101, 0, 0, 13},    {50, 0, 20, 6},     {50, 0, -20, 2}, // a = 0: h = 90 and 270
        {100, 5.1f, 0, 0},  {100, 4.9f, 0, 13},                  // about 5 at L = 100
        {0, 10.1f, 0, 0},   {0, 9.9f, 0, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorNameClass(c.L, c.a, c.b), c.expected) << c.L << " " << c.a << " " << c.b;

    struct HueCase {
        float L;
        int hue;
        float chroma;
        int expected;
    };
    // Hue alone does not settle the class. At L = 60 and hue 85, chroma 60 gives 9 and chroma 75
    // gives 10, while hue 60 moves from 8 to 9 when L drops from 70 to 50.
    const HueCase hues[] = {
        {60, 100, 60, 6}, {60, 85, 60, 9},  {60, 85, 75, 10}, {70, 85, 40, 8},  {40, 120, 40, 6},
        {40, 120, 60, 7}, {70, 60, 60, 8},  {50, 60, 60, 9},  {50, 60, 80, 11}, {40, 30, 30, 9},
        {60, 40, 50, 9},  {60, 30, 50, 12}, {50, 320, 30, 1}, {50, 280, 30, 2}, {50, 230, 30, 3},
        {50, 190, 30, 4}, {50, 150, 30, 5}, {50, 340, 30, 0}, {50, 10, 30, 0},
    };
    for (const HueCase& c : hues)
        EXPECT_EQ(atHue(c.L, c.hue, c.chroma), c.expected)
            << "L " << c.L << " h " << c.hue << " C " << c.chroma;
}

TEST(ColorNameClass, HueAngleIsCutTowardZero) {
    // The angle is -0.29 degrees, which is cut to 0 before 360 is added. Adding first and cutting
    // 359.71 would give 359, so the result can be 360 as well as 0.
    EXPECT_EQ(HueDegrees(20, -0.1f), 360);
    EXPECT_EQ(HueDegrees(20, 0), 0);
    EXPECT_EQ(HueDegrees(-10, 0), 180);
    EXPECT_EQ(HueDegrees(-10, -0.1f), 180);
    // Without chroma there is no hue, and -1 says so because 0 is a real angle.
    EXPECT_EQ(HueDegrees(0, 0), -1);
    EXPECT_EQ(HueDegrees(1, 1), 45);
    EXPECT_EQ(HueDegrees(-1, -1.0001f), 225);
}

} // namespace
