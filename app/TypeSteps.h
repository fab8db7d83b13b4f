// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Types what the measurement cycle decided: texts as keystrokes, separators through their keys.

#include "color/OutputSteps.h"

class OutputSeparator;

// The separators of one measurement: between values, after each function, after the whole.
struct Separators {
    OutputSeparator& item;
    OutputSeparator& function;
    OutputSeparator& block;
};

// All steps as one burst of keys.
void TypeSteps(const OutputSteps& steps, const Separators& separators);
