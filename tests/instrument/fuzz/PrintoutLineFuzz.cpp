// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a printout stream of arbitrary bytes cut into reads as the printout link
// delivers them (up to a line end, or a part of a line when a read timed out), with arbitrary
// pauses, through the line reader. Every byte is handed out once and in order; a piece ends
// inside a token only when the instrument fell silent or the run reached the hard limit; a
// piece is no longer than the bound unless its first token is.

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "instrument/PrintoutLineReader.h"

namespace {

bool IsSeparator(char c) {
    return IsPrintoutSeparator(static_cast<unsigned char>(c));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::size_t maxLine = in.ConsumeIntegralInRange<std::size_t>(1, 80);
    PrintoutLineReader reader(maxLine);
    PrintoutLineReader::Clock::time_point now{};
    PrintoutLineReader::Clock::time_point lastByte{};
    std::string sent, received;

    auto takeAll = [&] {
        std::string piece;
        while (reader.Take(piece, now)) {
            if (piece.empty())
                __builtin_trap();
            const bool silent = now - lastByte >= PrintoutLineReader::FinishedGap;
            if (!IsSeparator(piece.back()) && !silent && piece.size() != reader.HardLimit())
                __builtin_trap(); // a token split in two while the line went on
            // A piece longer than the bound starts with a token longer than it.
            if (piece.size() > maxLine + 1 && piece.size() != reader.HardLimit()) {
                for (std::size_t i = 0; i < maxLine; ++i)
                    if (IsSeparator(piece[i]))
                        __builtin_trap();
            }
            received += piece;
        }
    };

    while (in.remaining_bytes() > 0) {
        const int pauseMs = in.ConsumeIntegralInRange<int>(0, 7000);
        now += std::chrono::milliseconds(pauseMs);
        takeAll();
        std::string bytes = in.ConsumeRandomLengthString(300);
        // A read ends at its first line end, and only then counts as a whole line.
        const std::size_t lineEnd = bytes.find('\n');
        const bool ended = lineEnd != std::string::npos;
        if (ended)
            bytes.resize(lineEnd + 1);
        if (!bytes.empty())
            lastByte = now;
        reader.Add(bytes, ended, now);
        sent += bytes;
        takeAll();
    }
    now += PrintoutLineReader::FinishedGap;
    takeAll();
    if (received != sent)
        __builtin_trap(); // lost, doubled or reordered
    return 0;
}
