// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The samples the simulated instrument measures, as reflectance factors (1 = perfect white) on
// the 36-point grid from 380 to 730 nm.

#include <string>
#include <vector>

namespace petrel {

struct Sample {
    std::string name;
    std::vector<float> reflectance;
};

// White, Cyan, Magenta, Yellow, Black, Red, Grey and Truncated; the last holds only 30 values and
// stands for a measurement that came back short.
const std::vector<Sample>& BuiltInSamples();

// The built-in sample of that name, or null.
const Sample* FindSample(const std::string& name);

} // namespace petrel
