#include "app/TypeSteps.h"

#include "app/KeyOutput.h"
#include "app/OutputSeparator.h"

void TypeSteps(const OutputSteps& steps, OutputSeparator& itemSeparator,
               OutputSeparator& functionSeparator) {
    KeyOutputBurst burst;
    for (const OutputStep& step : steps) {
        switch (step.kind) {
        case OutputStep::Text:
            TypeText(step.text);
            break;
        case OutputStep::ItemSeparator:
            itemSeparator.Emit();
            break;
        case OutputStep::FunctionSeparator:
            functionSeparator.Emit();
            break;
        }
    }
}
