// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OutputPreview.h"

#include "catalogue/FunctionEntry.h"
#include "platform/CodePage.h"

namespace {

// By separator code, in the order of the separator names.
const char* const Symbols[] = {
    "\u21b5",       // Enter
    "\u2423",       // blank
    ".",            // full stop
    ";",            // semicolon
    ",",            // comma
    "\u21e5",       // Tab
    "\u21f1",       // Home
    "\u21f1\u2193", // Home, then Down
    "\u2190",       // Left
    "\u2192",       // Right
    "\u2191",       // Up
    "\u2193",       // Down
    "",             // none
    "\u21e4\u2193", // back left, then Down
    "\u2912\u2192", // back up, then Right
    "\u21e4",       // back left
    "\u2912",       // back up
};

// A plausible measurement: a light, slightly green-yellow sample.
const float Colour[3] = {52.31f, -1.20f, 3.40f};
// The fourth value agrees with the first three: the root of 0.52² + 0.31² + 1.02² is about 1.19.
// DifferenceValueCount decides how many are shown and must not exceed four.
const float Difference[4] = {0.52f, -0.31f, 1.02f, 1.19f};
const float Densities[4] = {1.45f, 0.98f, 1.12f, 0.87f};
// An index into Densities, so the current channel's sample value is 1.12.
const int CurrentChannel = 2; // M
const float Index[1] = {84.12f};
constexpr int SpectrumCount = 36;

// Formats all 36 values, a straight rise from 0.05 to 0.75, and then cuts steps out of the result,
// so that the shown values get the same format as a full curve. The cuts are not bounds-checked
// and rely on SpectrumCount staying large enough.
OutputSteps Spectrum(int decimals, char separator) {
    float curve[SpectrumCount];
    for (int i = 0; i < SpectrumCount; ++i)
        curve[i] = 0.05f + 0.02f * static_cast<float>(i);
    OutputSteps all = ValueSteps(curve, SpectrumCount, decimals, separator);
    // Two values, then the last: the line stays readable and still shows the format.
    OutputSteps shown(all.begin(), all.begin() + 4);
    shown.push_back(TextStep("..."));
    shown.insert(shown.end(), all.end() - 3, all.end());
    return shown;
}

// Turns one function into the steps it would type, with samples in place of measured values. A
// kind without a case yields no steps, so only its label can appear in the line.
OutputSteps FunctionSteps(const FunctionEntry& f, const PreviewSamples& s) {
    const char sep = s.decimalSeparator;
    switch (f.kind) {
    case FunctionKind::ColourValues:
        return ValueSteps(Colour, 3, f.decimals, sep);
    case FunctionKind::Difference:
        return ValueSteps(Difference, DifferenceValueCount(f.code), f.decimals, sep);
    case FunctionKind::Spectrum:
        return Spectrum(f.decimals, sep);
    case FunctionKind::Density:
        // Code 2 needs the densitometer names and the current channel's value as well; the other
        // density codes share DensitySteps.
        if (f.code == 2)
            return DensitometerSteps({232, 0, Densities[CurrentChannel]}, Densities, CurrentChannel,
                                     f.decimals, sep, s.densitometerNames);
        return DensitySteps(f.code, Densities, CurrentChannel, f.decimals, sep);
    case FunctionKind::Index:
        return ValueSteps(Index, 1, f.decimals, sep);
    case FunctionKind::Conditions:
        return ConditionSteps(s.conditions, false);
    case FunctionKind::Printout:
        return TextFunctionSteps(s.printout);
    case FunctionKind::Extra:
        // Code 0 is the colour name; any other code of this kind types date and time.
        return f.code == 0 ? TextFunctionSteps(s.colourName) : DateTimeSteps(s.date, s.time);
    default:
        return {};
    }
}

// Puts one space between tokens. An empty token adds nothing, not even the space, so a separator
// without a symbol leaves no double gap.
void Append(std::string& line, const std::string& token) {
    if (token.empty())
        return;
    if (!line.empty())
        line += ' ';
    line += token;
}

} // namespace

// The table covers codes 0 to 16. A code outside it, negative ones included, gives the same empty
// text as code 12.
std::string SeparatorSymbol(int code) {
    return code >= 0 && code < static_cast<int>(std::size(Symbols)) ? Symbols[code] : "";
}

// Works in two passes: first the steps of all functions are collected, then they are rendered.
// Separators stay mere kinds until the second pass, where the operator's three choices are put in.
// The function pointers must not be null.
std::string OutputPreview(const std::vector<const FunctionEntry*>& functions, bool labels,
                          const PreviewSeparators& separators, const PreviewSamples& samples) {
    OutputSteps steps;
    for (const FunctionEntry* function : functions) {
        if (labels) {
            const OutputSteps label = LabelSteps(function->name);
            steps.insert(steps.end(), label.begin(), label.end());
        }
        const OutputSteps values = FunctionSteps(*function, samples);
        steps.insert(steps.end(), values.begin(), values.end());
    }
    // Added even when no function is chosen, so an empty choice still shows the block separator's
    // symbol.
    steps.push_back(BlockStep());

    std::string line;
    for (const OutputStep& step : steps) {
        switch (step.kind) {
        case OutputStep::Text:
            // Converted token by token, because the separator symbols in the same line are UTF-8
            // already.
            Append(line, CodePageToUtf8(step.text));
            break;
        case OutputStep::ItemSeparator:
            Append(line, SeparatorSymbol(separators.item));
            break;
        case OutputStep::FunctionSeparator:
            Append(line, SeparatorSymbol(separators.function));
            break;
        case OutputStep::BlockSeparator:
            Append(line, SeparatorSymbol(separators.block));
            break;
        }
    }
    return line;
}
