// SPDX-License-Identifier: GPL-3.0-or-later
// Writes to a journal as the program does, for the tests that kill it or starve it of disk.
//   journal_writer FILE crash        adds measurements and steps their state until killed;
//                                    prints "added ID" once each is committed
//   journal_writer FILE limit BYTES  adds until the file may grow no more (RLIMIT_FSIZE), then
//                                    a few more; prints "added ID" and each problem handed out
#include "journal/Journal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

MeasurementRecord Sample(int n) {
    MeasurementRecord record;
    record.receivedUtcMs = 1'766'000'000'000LL + n;
    record.receivedLocal = "2026-12-19 18:00:00";
    record.instrument = {"Sim", 4, "1.20", "spectrophotometer", "/dev/pts/3"};
    record.conditions = "D65 10\xB0";
    record.measurementNumber = n;
    record.functions = {{"L*a*b*", {52.31f, -1.2f, 3.4f}, {}}};
    for (int i = 0; i < 20; ++i) {
        record.steps.push_back(TextStep(std::to_string(n) + "." + std::to_string(i)));
        record.steps.push_back(ItemStep());
    }
    record.steps.push_back(BlockStep());
    return record;
}

void PrintProblems(Journal& journal) {
    while (auto problem = journal.TakeProblem())
        std::printf("problem %d %s\n", static_cast<int>(problem->kind), problem->reason.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const bool limit = std::strcmp(argv[2], "limit") == 0;
    if (limit) {
        // Past the limit a write fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit size{};
        size.rlim_cur = size.rlim_max = std::strtoul(argc > 3 ? argv[3] : "0", nullptr, 10);
        setrlimit(RLIMIT_FSIZE, &size);
    }
    Journal journal;
    if (!journal.Open(argv[1])) {
        PrintProblems(journal);
        return 1;
    }
    int failures = 0;
    for (int n = 1;; ++n) {
        const MeasurementRecord record = Sample(n);
        const long long id = journal.Add(record);
        if (id == 0) {
            PrintProblems(journal);
            if (!limit || ++failures == 3)
                return 0;
            continue;
        }
        std::printf("added %lld\n", id);
        std::fflush(stdout);
        for (int step = 1; step <= static_cast<int>(record.steps.size()); ++step)
            journal.SetState(id, TypingState::Typing, step);
        journal.SetState(id, TypingState::Typed, static_cast<int>(record.steps.size()));
        PrintProblems(journal);
    }
}
