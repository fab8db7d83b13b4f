// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/orb/Samples.h"

#include <cmath>
#include <functional>

namespace petrel {
namespace {

// Builds the samples' spectra by evaluating smooth curves every 10 nm from 380 nm. The list is
// made on first use and then kept unchanged, so references and pointers handed out stay valid
// while the program runs.
constexpr int GridSize = 36;

// A smooth step from 0 to 1 around edge nm, as the flank of a dye's absorption band.
double Rise(double nm, double edge, double width) {
    // Gives 0.5 at the edge and about 0.73 one width above it; a smaller width makes a steeper
    // flank.
    return 1.0 / (1.0 + std::exp(-(nm - edge) / width));
}

double Bump(double nm, double centre, double width) {
    const double d = (nm - centre) / width;
    return std::exp(-0.5 * d * d);
}

Sample Make(const std::string& name, const std::function<double(double)>& reflectance,
            int count = GridSize) {
    Sample sample{name, {}};
    // 36 points end at 380 + 350 = 730 nm; a count of 30 ends at 670 nm.
    for (int i = 0; i < count; ++i)
        sample.reflectance.push_back(static_cast<float>(reflectance(380.0 + 10.0 * i)));
    return sample;
}

std::vector<Sample> MakeSamples() {
    const auto paper = [](double nm) { return 0.86 + 0.03 * Rise(nm, 420, 15); };
    // One minus Rise makes a falling flank: Cyan drops from about 0.82 through 0.43 at 585 nm
    // towards 0.04.
    return {
        Make("White", paper),
        Make("Cyan", [](double nm) { return 0.04 + 0.78 * (1.0 - Rise(nm, 585, 15)); }),
        Make("Magenta", [](double nm) { return 0.06 + 0.80 * (1.0 - Bump(nm, 540, 35)); }),
        Make("Yellow", [](double nm) { return 0.04 + 0.84 * Rise(nm, 490, 12); }),
        Make("Black", [](double) { return 0.03; }),
        Make("Red", [](double nm) { return 0.05 + 0.80 * Rise(nm, 600, 12); }),
        Make("Grey", [](double) { return 0.20; }),
        Make("Truncated", paper, 30),
    };
}

} // namespace

const std::vector<Sample>& BuiltInSamples() {
    static const std::vector<Sample> samples = MakeSamples();
    return samples;
}

const Sample* FindSample(const std::string& name) {
    for (const Sample& sample : BuiltInSamples())
        if (sample.name == name)
            return &sample;
    return nullptr;
}

} // namespace petrel
