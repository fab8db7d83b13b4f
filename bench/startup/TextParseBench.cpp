// SPDX-License-Identifier: GPL-3.0-or-later
// Parse time of a language text file with 10,000 entries in 100 groups.
#include "text/Text.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <string>

// Writes one file of 100 groups with 100 entries each, then times loading it over and over; the
// entry count is checked once after the timed rounds, so a failed load reports an error.
static void ParseTenThousandEntries(benchmark::State& state) {
    const std::string path = "/tmp/tarvolin-bench-10000.lng";
    {
        // The block closes the stream, so the whole text is written before the first load.
        std::ofstream out(path, std::ios::binary);
        for (int g = 0; g < 100; ++g) {
            out << "// group " << g << "\r\n{Group" << g << "}\r\n";
            for (int e = 0; e < 100; ++e)
                out << "[Entry " << e << " of group " << g << " with [brackets]]\r\n";
        }
    }
    for (auto _ : state) {
        // Drops the previous round's texts; this is part of the time measured.
        Text::FreeResources();
        Text::LoadText(path);
        benchmark::DoNotOptimize(Text::GetText(99, 99));
    }
    if (Text::GetEntryCount(Text::GetGroupNr("Group99")) != 100)
        state.SkipWithError("the file did not load");
    Text::FreeResources();
    std::remove(path.c_str());
}
BENCHMARK(ParseTenThousandEntries)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
