// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the measurement journal, printed, never asserted:
//   the cost of journaling one measurement (Add, committed and synced, then its typing state);
//   the time to open a journal of 100,000 measurements and read the list's first page.
// journal_bench [FOLDER]: the folder should lie on the disk the journal would use (not tmpfs).
#include "bench/journal/BenchJournal.h"
#include "journal/Journal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the times by value because sorting reorders them, and needs at least one. The ranks are
// whole-number indexes: 500 times give index 250 as median and 450 as p90, while 7 give 3 and 6,
// so p90 is then the same as max.
void PrintFigures(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s median %7.3f ms  p90 %7.3f ms  max %7.3f ms  (n=%zu)\n", what,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    // The subfolder keeps both remove_all calls away from whatever else lies in the folder given.
    const std::filesystem::path folder =
        std::filesystem::path(argc > 1 ? argv[1] : ".") / "journal-bench";
    std::filesystem::remove_all(folder);
    const std::string file = (folder / "journal.sqlite").string();

    {
        Journal journal;
        if (!journal.Open(file)) {
            std::fprintf(stderr, "cannot open %s\n", file.c_str());
            return 1;
        }
        std::vector<double> add, state;
        for (long n = 1; n <= 500; ++n) {
            // Built before the clock is read, so that making the sample is not counted.
            const MeasurementRecord record = Sample(n);
            const Clock::time_point start = Clock::now();
            const long long id = journal.Add(record);
            // One reading ends the time of Add and starts that of the state updates.
            const Clock::time_point added = Clock::now();
            for (int step = 0; step <= static_cast<int>(record.steps.size()); ++step)
                journal.SetState(id, TypingState::Typing, step);
            journal.SetState(id, TypingState::Typed, static_cast<int>(record.steps.size()));
            add.push_back(Ms(added - start));
            state.push_back(Ms(Clock::now() - added));
        }
        PrintFigures("Add (committed and synced before the first key)", add);
        PrintFigures("typing state of one block (8 steps, 9 updates)", state);
    }

    // The block above has ended its Journal, so none is open here on the same file.
    GrowJournal(file, 100'000);
    std::vector<double> open;
    std::size_t rows = 0;
    for (int run = 0; run < 7; ++run) {
        const Clock::time_point start = Clock::now();
        // Made anew in each run so that opening is timed again; its destructor runs after the time
        // is taken.
        Journal journal;
        journal.Open(file);
        rows = journal.Page(0, 100).size();
        open.push_back(Ms(Clock::now() - start));
    }
    std::printf("journal of 100,000 measurements: %.1f MB, first page %zu rows\n",
                static_cast<double>(std::filesystem::file_size(file)) / 1e6, rows);
    PrintFigures("open the journal and read the first page of the list", open);
    {
        Journal journal;
        journal.Open(file);
        std::vector<double> page;
        long long before = 0;
        for (int i = 0; i < 50; ++i) {
            const Clock::time_point start = Clock::now();
            std::vector<MeasurementRecord> records = journal.Page(before, 100);
            page.push_back(Ms(Clock::now() - start));
            // back() needs a page with at least one record, so the steps must stay inside the
            // journal. With ids 100,000 down to 1 and pages of the ids below before, the first
            // page ends at 99,901 and the next starts at 98,000: 2,000 ids a round, 100,000 in 50
            // rounds.
            before = records.back().id - 1900; // pages far back cost the same
        }
        PrintFigures("one more page of 100 when scrolling back", page);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
