// Figures of the measurement journal, printed, never asserted:
//   the cost of journaling one measurement (Add, committed and synced, then its typing state);
//   the time to open a journal of 100,000 measurements and read the list's first page.
// journal_bench [FOLDER]: the folder should lie on the disk the journal would use (not tmpfs).
#include "journal/Journal.h"

#include <sqlite3.h>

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

MeasurementRecord Sample(long n) {
    MeasurementRecord record;
    record.receivedUtcMs = 1'797'699'784'000LL + n;
    record.receivedLocal = "2026-12-19 18:03:04";
    record.instrument = {"Lumetta 2", 0x40, "1.13", "spectrophotometer", "/dev/ttyUSB0"};
    record.conditions = "D65 10\xB0";
    record.measurementNumber = n;
    record.functions = {{"L*a*b*", {52.31f, -1.2f, 3.4f},
                         {TextStep("52.31"), ItemStep(), TextStep("-1.20"), ItemStep(),
                          TextStep("3.40"), FunctionStep()}}};
    record.steps = record.functions[0].steps;
    record.steps.push_back(BlockStep());
    return record;
}

void PrintFigures(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s median %7.3f ms  p90 %7.3f ms  max %7.3f ms  (n=%zu)\n", what,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv) {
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
            const MeasurementRecord record = Sample(n);
            const Clock::time_point start = Clock::now();
            const long long id = journal.Add(record);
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

    // Grow the journal to 100,000 measurements quickly: copies of the last row in one
    // transaction, with SQLite itself.
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "BEGIN;"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99500)"
                     " INSERT INTO measurement (received_utc_ms, received_local, instrument_name,"
                     " device_type, software_version, device_class, connection, conditions,"
                     " measurement_number, functions, steps, item_separator, function_separator,"
                     " block_separator, state, steps_typed)"
                     " SELECT received_utc_ms + i, received_local, instrument_name, device_type,"
                     " software_version, device_class, connection, conditions, 500 + i, functions,"
                     " steps, item_separator, function_separator, block_separator, 2, steps_typed"
                     " FROM measurement, n WHERE id = 1;"
                     "COMMIT;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::vector<double> open;
    std::size_t rows = 0;
    for (int run = 0; run < 7; ++run) {
        const Clock::time_point start = Clock::now();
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
            before = records.back().id - 1900; // pages far back cost the same
        }
        PrintFigures("one more page of 100 when scrolling back", page);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
