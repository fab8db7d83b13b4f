// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the measurement cycle types, as data: texts and the separators between them. The rules
// that decide it stay free of the keyboard, so that tests read them as tables.

#include <string>
#include <vector>

struct OutputStep {
    enum Kind { Text, ItemSeparator, FunctionSeparator, BlockSeparator };
    Kind kind;
    std::string text; // for Text only

    bool operator==(const OutputStep&) const = default;
};

using OutputSteps = std::vector<OutputStep>;

inline OutputStep TextStep(std::string text) {
    return {OutputStep::Text, std::move(text)};
}
inline OutputStep ItemStep() {
    return {OutputStep::ItemSeparator, {}};
}
inline OutputStep FunctionStep() {
    return {OutputStep::FunctionSeparator, {}};
}
inline OutputStep BlockStep() {
    return {OutputStep::BlockSeparator, {}};
}

inline void Append(OutputSteps& steps, const OutputSteps& more) {
    steps.insert(steps.end(), more.begin(), more.end());
}
