// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/probe/ValueLines.h"

#include "catalogue/FunctionTable.h"
#include "color/FunctionOutput.h"
#include "color/ValueText.h"
#include "instrument/DeviceAccess.h"

namespace {

// Differences, and the indices that are differences, are asked for the instrument's reference
// rather than a measurement number.
constexpr std::uint8_t ReferenceNumber = 64;
constexpr int FirstDifferenceIndex = 16;

// Indexed by channel number, in the same order as the four density values: 0 is B, 3 is Y.
const char* const DensityLetters[4] = {"B", "C", "M", "Y"};

} // namespace

int CatalogueDecimals(ValueKind kind, int code) {
    const FunctionRow* row = FindFunctionRow(static_cast<int>(kind), code);
    return row ? row->decimals : 2;
}

// Each case makes its request and sets first and count, the window of values to print. The line is
// written only after the request succeeded, so a failure leaves the caller's string as it was.
bool ValueLine(DeviceAccess& access, std::uint8_t number, const ValueGroup& group,
               std::string& line) {
    const auto code = static_cast<std::uint8_t>(group.code);
    // Sized for a spectrum, the largest answer; a case must not let first + count pass 36.
    float values[36];
    std::uint8_t flag;
    int first = 0, count = 0;
    std::string letter;
    bool ok = false;
    switch (group.kind) {
    case ValueKind::Colour:
        ok = access.CRequest(number, code, values, flag);
        count = 3;
        break;
    case ValueKind::Difference:
        ok = access.CDifRequest(ReferenceNumber, code, values, flag);
        count = DifferenceValueCount(code);
        break;
    case ValueKind::Spectrum:
        ok = access.SpectrumRequest(number, code, values, flag);
        count = 36;
        break;
    case ValueKind::Index:
        ok = access.IndexValueRequest(code < FirstDifferenceIndex ? number : ReferenceNumber, code,
                                      values, flag);
        count = 1;
        break;
    case ValueKind::Density: {
        std::uint8_t current = 0;
        ok = access.DensityRequest(number, values, current, flag);
        // One request brings all four channels, and the code only picks from them: 1 prints all
        // four, 4 to 7 print channels 0 to 3, so code 6 prints values[2].
        if (code == 1) {
            count = 4;
        } else if (code >= 4) {
            first = code - 4;
            count = 1;
        } else if (current < 4) { // codes 0 and 3: the channel the instrument chose
            // Set only for a channel below 4, which keeps the reads of values and DensityLetters
            // in range. For a higher channel count stays 0 and the line holds just the group.
            first = current;
            count = 1;
            if (code == 3)
                letter = DensityLetters[current];
        }
        break;
    }
    }
    if (!ok)
        return false;

    line = group.name + ":" + std::to_string(group.code);
    if (!letter.empty())
        line += "\t" + letter;
    const int decimals = CatalogueDecimals(group.kind, group.code);
    for (int i = first; i < first + count; ++i)
        line.append("\t").append(NumberToText(values[i], 0, decimals));
    return true;
}
