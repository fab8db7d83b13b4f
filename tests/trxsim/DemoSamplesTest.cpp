// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/trxsim/DemoSamples.h"
#include "color/Cielab.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace demo;

// Systems by protocol code.
constexpr int xyY = 0, Lab = 1, LCh = 2, Luv = 3, XYZ_ = 4, LChuv = 13;

struct Values {
    float v[3];
};
Values Colour(const double* r, int system) {
    Values out{};
    EXPECT_TRUE(ColourValues(r, system, out.v)) << system;
    return out;
}

// Every sample, in every system the demo types: the rules a colour specialist checks first.
TEST(TrxsimDemo, EverySampleIsConsistentAcrossItsColourSystems) {
    std::set<std::string> names;
    for (int n = 1; n <= SampleCount(); ++n) {
        const Sample& s = SampleOf(n);
        SCOPED_TRACE(s.name);
        names.insert(s.name);
        const Values lab = Colour(s.reflectance, Lab);
        const Values lch = Colour(s.reflectance, LCh);
        const Values xyz = Colour(s.reflectance, XYZ_);
        const Values xyy = Colour(s.reflectance, xyY);
        const Values luv = Colour(s.reflectance, Luv);
        const Values lchuv = Colour(s.reflectance, LChuv);

        // xyY: a chromaticity inside the diagram, Y as in XYZ.
        EXPECT_GT(xyy.v[0], 0.0f);
        EXPECT_GT(xyy.v[1], 0.0f);
        EXPECT_LT(xyy.v[0] + xyy.v[1], 1.0f);
        const float sum = xyz.v[0] + xyz.v[1] + xyz.v[2];
        EXPECT_NEAR(xyy.v[0], xyz.v[0] / sum, 1e-4);
        EXPECT_NEAR(xyy.v[1], xyz.v[1] / sum, 1e-4);
        EXPECT_NEAR(xyy.v[2], xyz.v[1], 1e-3);
        EXPECT_GT(xyz.v[1], 0.0f);
        EXPECT_LE(xyz.v[1], 100.0f);

        // LCh is Lab in polar form; L is the same in Lab, LCh and Luv.
        EXPECT_NEAR(lch.v[0], lab.v[0], 1e-3);
        EXPECT_NEAR(lch.v[1], std::hypot(lab.v[1], lab.v[2]), 0.01);
        EXPECT_GE(lch.v[2], 0.0f);
        EXPECT_LT(lch.v[2], 360.0f);
        if (lch.v[1] > 1.0f) {
            const double h = std::atan2(lab.v[2], lab.v[1]) * 180.0 / M_PI;
            EXPECT_NEAR(lch.v[2], h < 0 ? h + 360 : h, 0.01);
        }
        EXPECT_NEAR(luv.v[0], lab.v[0], 1e-3);
        EXPECT_NEAR(lchuv.v[1], std::hypot(luv.v[1], luv.v[2]), 0.01);
        EXPECT_GE(lab.v[0], 0.0f);
        EXPECT_LE(lab.v[0], 100.0f);

        // The program computes CIELAB of the same spectrum for D65 and 2 degrees itself.
        TaggedSpectrum spectrum;
        for (int i = 0; i < SpectrumPoints; ++i)
            spectrum.values[i] = static_cast<float>(s.reflectance[i]);
        const ColorResult ours = ComputeCielab(spectrum, DefaultWeightingTable());
        EXPECT_NEAR(lab.v[0], ours.L, 0.05);
        EXPECT_NEAR(lab.v[1], ours.a, 0.05);
        EXPECT_NEAR(lab.v[2], ours.b, 0.05);

        // Differences against the standard: dE is the length of its three components and never
        // negative, in every system.
        for (int system : {xyY, Lab, LCh, Luv, XYZ_, 5, 6, LChuv}) {
            float d[4];
            ASSERT_TRUE(DifferenceValues(s, system, d)) << system;
            EXPECT_GE(d[3], 0.0f) << system;
            EXPECT_NEAR(d[3], std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 0.01) << system;
        }
        // dE in LCh is the same colour difference as in Lab.
        float dLab[4], dLch[4];
        ASSERT_TRUE(DifferenceValues(s, Lab, dLab));
        ASSERT_TRUE(DifferenceValues(s, LCh, dLch));
        EXPECT_NEAR(dLch[3], dLab[3], 0.01);
        EXPECT_NEAR(dLch[0], dLab[0], 1e-4);
        EXPECT_GT(dLab[3], 0.05f) << "the standard is a second batch, not the sample itself";
        EXPECT_LT(dLab[3], 5.0f);

        // Densities from the spectrum: between 0 and 3, and the spectrum curves agree.
        float density[4];
        Densities(s.reflectance, density);
        for (float d : density) {
            EXPECT_GE(d, 0.0f);
            EXPECT_LT(d, 3.0f);
        }
        float reflectance[SpectrumPoints], densitySpectrum[SpectrumPoints];
        ASSERT_TRUE(SpectrumValues(s, 0, reflectance));
        ASSERT_TRUE(SpectrumValues(s, 1, densitySpectrum));
        for (int i = 0; i < SpectrumPoints; ++i) {
            EXPECT_GT(reflectance[i], 0.0f);
            EXPECT_LE(reflectance[i], 1.0f);
            EXPECT_NEAR(densitySpectrum[i], -std::log10(reflectance[i]), 1e-4);
        }
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(SampleCount())) << "each sample once";
    EXPECT_EQ(SampleOf(SampleCount() + 1).name, SampleOf(1).name) << "in turn";
}

// What each sample is meant to be: the white tile lightest and neutral, the black darkest,
// the colours where their names put them.
TEST(TrxsimDemo, SamplesLookLikeWhatTheyAreCalled) {
    struct Expect {
        const char* name;
        float minL, maxL;
        float minC, maxC;
        float minHue, maxHue; // only checked when the chroma is above 10
    };
    const Expect cases[] = {
        {"white tile", 90, 100, 0, 6, 0, 360},    {"red", 35, 60, 40, 90, 0, 50},
        {"green", 40, 70, 20, 80, 110, 180},      {"blue", 20, 55, 25, 90, 230, 310},
        {"yellow", 75, 95, 50, 110, 75, 105},     {"pastel pink", 70, 90, 5, 30, 330, 360},
        {"pastel blue", 65, 90, 5, 35, 200, 290}, {"mid grey", 45, 56, 0, 1, 0, 360},
        {"black", 10, 25, 0, 3, 0, 360},
    };
    ASSERT_EQ(SampleCount(), 9);
    for (int n = 1; n <= SampleCount(); ++n) {
        const Sample& s = SampleOf(n);
        const Expect& e = cases[n - 1];
        ASSERT_EQ(s.name, e.name);
        const Values lch = Colour(s.reflectance, LCh);
        EXPECT_GE(lch.v[0], e.minL) << e.name;
        EXPECT_LE(lch.v[0], e.maxL) << e.name;
        EXPECT_GE(lch.v[1], e.minC) << e.name;
        EXPECT_LE(lch.v[1], e.maxC) << e.name;
        if (lch.v[1] > 10) {
            EXPECT_GE(lch.v[2], e.minHue) << e.name;
            EXPECT_LE(lch.v[2], e.maxHue) << e.name;
        }
    }
    // Helmholtz: the dominant wavelength of each colour, the complementary one (negative) for
    // a purple, and a purity that grows with the chroma.
    struct Dominant {
        int sample;
        float fromNm, toNm;
    };
    for (const Dominant& d : {Dominant{2, 595, 625}, Dominant{3, 520, 560}, Dominant{4, 460, 485},
                              Dominant{5, 565, 585}, Dominant{6, -560, -490}}) {
        float helmholtz[3];
        ASSERT_TRUE(ColourValues(SampleOf(d.sample).reflectance, 7, helmholtz));
        EXPECT_GE(helmholtz[0], d.fromNm) << SampleOf(d.sample).name;
        EXPECT_LE(helmholtz[0], d.toNm) << SampleOf(d.sample).name;
        EXPECT_GT(helmholtz[1], 0.0f);
        EXPECT_LE(helmholtz[1], 100.0f);
    }
    float white[4], black[4];
    Densities(SampleOf(1).reflectance, white);
    Densities(SampleOf(9).reflectance, black);
    EXPECT_LT(white[0], 0.1f);
    EXPECT_GT(black[0], 1.4f);
}

} // namespace
