// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as an instrument's printout through the printout rules. The
// first byte chooses the function code and the decimal separator.

#include <cstddef>
#include <cstdint>
#include <string>

#include "session/PrintoutTokens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int code = data[0] % 4;
    const char decimalSeparator = (data[0] & 4) ? ',' : '.';
    const std::string printout(reinterpret_cast<const char*>(data + 1), size - 1);
    bool beep = false;
    const OutputSteps steps = PrintoutSteps(code, printout, decimalSeparator, beep);
    if (!beep && !steps.empty())
        __builtin_trap();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const OutputStep& step = steps[i];
        if (step.kind != OutputStep::Text)
            continue;
        // Only visible text is typed: never empty, never a control character or a high byte.
        if (step.text.empty())
            __builtin_trap();
        for (char c : step.text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 32 || byte >= 128 || (code != 0 && IsPrintoutSeparator(byte)))
                __builtin_trap();
        }
        if (code == 2 && !BeginsWithNumber(step.text))
            __builtin_trap();
        if (code != 0 && (i + 1 >= steps.size() || steps[i + 1].kind != OutputStep::ItemSeparator))
            __builtin_trap();
    }
    if (!steps.empty() && steps.back().kind != OutputStep::FunctionSeparator)
        __builtin_trap();
    return 0;
}
