#pragma once
// Types what the measurement cycle decided: texts as keystrokes, separators through their keys.

#include "color/OutputSteps.h"

class OutputSeparator;

// All steps as one burst of keys.
void TypeSteps(const OutputSteps& steps, OutputSeparator& itemSeparator,
               OutputSeparator& functionSeparator);
