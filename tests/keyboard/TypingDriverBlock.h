// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block and the separators that typing_driver types, and its test types again.

#include "app/OutputSeparator.h"
#include "app/TypeSteps.h"
#include "color/OutputSteps.h"

inline OutputSteps DriverBlock() {
    return {TextStep("52.31"), ItemStep(),     TextStep("-1.20"), ItemStep(),
            TextStep("3.40"),  FunctionStep(), BlockStep()};
}
// What the block types with DriverSeparators.
constexpr const char* DriverBlockText = "52.31\t-1.20\t3.40 \n";

struct DriverSeparators {
    DriverSeparators() {
        item.SetCode(OutputSeparator::Tab);
        function.SetCode(OutputSeparator::Blank);
        block.SetCode(OutputSeparator::Enter);
    }
    Separators Get() { return {item, function, block}; }
    OutputSeparator item{"ItemSeparator", false}, function{"FunctionSeparator", false},
        block{"BlockSeparator", false};
};
