// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both journal benchmarks measure on: a sample measurement and a journal grown to
// 100,000 of them.

#include "journal/Journal.h"

#include <sqlite3.h>

#include <string>

inline MeasurementRecord Sample(long n) {
    MeasurementRecord record;
    record.receivedUtcMs = 1'797'699'784'000LL + n;
    record.receivedLocal = "2026-12-19 18:03:04";
    record.instrument = {"Lumetta 2", 0x40, "1.13", "spectrophotometer", "/dev/ttyUSB0"};
    record.conditions = "D65 10\xB0";
    record.measurementNumber = n;
    record.functions = {{"L*a*b*",
                         {52.31f, -1.2f, 3.4f},
                         {TextStep("52.31"), ItemStep(), TextStep("-1.20"), ItemStep(),
                          TextStep("3.40"), FunctionStep()}}};
    record.steps = record.functions[0].steps;
    record.steps.push_back(BlockStep());
    return record;
}

// Copies the journal's first row until it holds `total` measurements, in one transaction with
// SQLite itself (adding them one by one, each synced, would take minutes).
inline void GrowJournal(const std::string& file, long total) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM measurement", -1, &statement, nullptr);
    long have = sqlite3_step(statement) == SQLITE_ROW
                    ? static_cast<long>(sqlite3_column_int64(statement, 0))
                    : 0;
    sqlite3_finalize(statement);
    const std::string sql =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(total - have) +
        ") INSERT INTO measurement (received_utc_ms, received_local, instrument_name,"
        " device_type, software_version, device_class, connection, conditions,"
        " measurement_number, functions, steps, item_separator, function_separator,"
        " block_separator, state, steps_typed)"
        " SELECT received_utc_ms + i, received_local, instrument_name, device_type,"
        " software_version, device_class, connection, conditions, measurement_number + i,"
        " functions, steps, item_separator, function_separator, block_separator, 2, steps_typed"
        " FROM measurement, n WHERE id = 1;"
        "COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
