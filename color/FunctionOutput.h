// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one output function of the catalogue types for the values the instrument gave: the rules
// of the measurement cycle without the instrument and the keyboard.

#include <array>
#include <cstdint>
#include <string>

#include "color/ConditionTexts.h"
#include "color/OutputSteps.h"

// Values as the program types them: each value's text with the decimals (no padding; a value
// that is not finite gives an empty text), the item separator between them, the function
// separator after the last. With no values only the function separator.
OutputSteps ValueSteps(const float* values, int count, int decimals, char decimalSeparator);

// How many values a colour difference of the formula has: the three component differences, with
// the total difference for some formulas; 0 for formulas that give nothing.
int DifferenceValueCount(int formula);

// A density function with a code other than 2 (the densitometer function): the densities in the
// order B, C, M, Y and the index of the channel the instrument chose. Nothing for another code,
// nor for codes that need the chosen channel when its index names none.
OutputSteps DensitySteps(int code, const float densities[4], int filterIndex, int decimals,
                         char decimalSeparator);

// The result of the densitometer's current measurement function.
struct DensitometerResult {
    int resultCode;
    std::uint16_t count; // the instrument's word, read as a signed 16-bit number
    float value;
};
// The names of the densitometer functions, by result code 232/233, 234, 235 to 239 and 252.
using DensitometerNames = std::array<std::string, 8>;

// What the densitometer function types for its result; nothing for a result code it does not
// know.
OutputSteps DensitometerSteps(const DensitometerResult& result, const float densities[4],
                              int filterIndex, int decimals, char decimalSeparator,
                              const DensitometerNames& names);

// The measurement conditions: white base, then for an instrument that is not a densitometer the
// illuminant and the observer, then the density standard and the filter.
OutputSteps ConditionSteps(const ConditionOutputTexts& texts, bool densitometer);

// A name typed before a function's values when the operator wants labels.
OutputSteps LabelSteps(const std::string& name);
// One text as a whole function: the colour name.
OutputSteps TextFunctionSteps(const std::string& text);
OutputSteps DateTimeSteps(const std::string& date, const std::string& time);
