// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two measurements for the typing-job tests: Tab between the items, a blank after the function and
// Enter after each block. The second must follow the whole first one, never mix into it.

#include "app/OutputSeparator.h"
#include "color/OutputSteps.h"

struct TwoMeasurements {
    TwoMeasurements() {
        item.SetCode(OutputSeparator::Tab);
        function.SetCode(OutputSeparator::Blank);
        block.SetCode(OutputSeparator::Enter);
    }

    OutputSeparator item{"ItemSeparator", false}, function{"FunctionSeparator", false},
        block{"BlockSeparator", false};
    const OutputSteps first = {TextStep("52.31"),  ItemStep(),     TextStep("-1.20"), ItemStep(),
                               TextStep("Ab3.40"), FunctionStep(), BlockStep()};
    const OutputSteps second = {TextStep("7"), BlockStep()};
};
