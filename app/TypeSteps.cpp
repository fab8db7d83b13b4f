// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TypeSteps.h"

#include "app/KeyOutput.h"
#include "app/OutputSeparator.h"

void TypeSteps(const OutputSteps& steps, const Separators& separators) {
    // Held over the whole loop; the burst that each Emit opens lies within this one.
    KeyOutputBurst burst;
    for (const OutputStep& step : steps) {
        switch (step.kind) {
        case OutputStep::Text:
            TypeText(step.text);
            break;
        case OutputStep::ItemSeparator:
            // Emit also changes the shared separator key count, so a later move-back separator
            // depends on the steps before it being typed in order.
            separators.item.Emit();
            break;
        case OutputStep::FunctionSeparator:
            separators.function.Emit();
            break;
        case OutputStep::BlockSeparator:
            separators.block.Emit();
            break;
        }
    }
}
