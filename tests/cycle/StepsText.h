// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output steps as one line to compare in tables: texts as they stand, "|" for the item
// separator, "#" for the function separator and "=" for the block separator.

#include "color/OutputSteps.h"

#include <string>

inline std::string StepsText(const OutputSteps& steps) {
    std::string line;
    for (const OutputStep& step : steps)
        line += step.kind == OutputStep::Text                ? step.text
                : step.kind == OutputStep::ItemSeparator     ? "|"
                : step.kind == OutputStep::FunctionSeparator ? "#"
                                                             : "=";
    return line;
}
