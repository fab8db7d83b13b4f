// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one measurement types with a choice of functions, separators and labels, as one line for
// the operator to read: sample values with each function's decimals, separator keys as symbols.

#include <string>
#include <vector>

#include "color/ConditionTexts.h"
#include "color/FunctionOutput.h"

class FunctionEntry;

// What the preview shows in place of what only a measurement gives.
struct PreviewSamples {
    char decimalSeparator = '.';
    std::string date;
    std::string time;
    ConditionOutputTexts conditions;
    std::string printout;
    std::string colourName;
    DensitometerNames densitometerNames;
};

// Separator codes of SeparatorSetting; a code without a key (none chosen, "None") shows nothing.
struct PreviewSeparators {
    int item;
    int function;
    int block;
};

// UTF-8. Functions in output order; 8-bit program texts are converted from the code page.
std::string OutputPreview(const std::vector<const FunctionEntry*>& functions, bool labels,
                          const PreviewSeparators& separators, const PreviewSamples& samples);

// The symbol of a separator key: "↵" for Enter, "⇥" for Tab, ...; empty for one that types
// nothing.
std::string SeparatorSymbol(int code);
