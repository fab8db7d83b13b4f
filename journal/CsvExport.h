// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measurements as a table for a file (CSV) or for the clipboard (as a spreadsheet pastes it).

#include "journal/MeasurementRecord.h"

#include <functional>
#include <string>
#include <vector>

using ExportRow = std::vector<std::string>;

// The headings of the fixed columns, and the word before the number of each value column
// ("Value" gives "Value 1", "Value 2", ...).
struct ExportHeadings {
    std::string received; // local date and time
    std::string receivedUtc;
    std::string instrument;
    std::string number; // measurement number
    std::string conditions;
    std::string state;
    std::string value;
};

// One row per measurement: local time, UTC time (ISO 8601), instrument, measurement number,
// conditions, state (as stateText words it), then each value as typed in a cell of its own.
std::vector<ExportRow>
ExportRows(const std::vector<MeasurementRecord>& records,
           const std::function<std::string(const MeasurementRecord&)>& stateText);
// The heading row for rows of up to valueCount values.
ExportRow ExportHeadingRow(const ExportHeadings& headings, std::size_t valueCount);
// How many value cells the widest of the rows has.
std::size_t ValueCount(const std::vector<ExportRow>& rows);

// RFC 4180 text: CR LF after every row, a field quoted when it holds the field separator, a
// quote, CR or LF. Where the decimal separator is a comma the values hold commas, so the
// fields are separated by ';' (as spreadsheets of such locales expect), else by ','.
// The bytes of the texts are kept; the caller turns the whole into UTF-8.
std::string CsvText(const ExportRow& heading, const std::vector<ExportRow>& rows,
                    char decimalSeparator);
// Tab-separated rows ending in LF, no heading: a spreadsheet pastes each field into a cell.
// Tabs and line breaks inside a field become blanks, so that no cell spills into the next.
std::string CopyText(const std::vector<ExportRow>& rows);

// UTC milliseconds as "2026-12-19T17:03:04Z".
std::string IsoUtc(long long utcMs);
// UTC milliseconds as the local time of this computer, "2026-12-19 18:03:04".
std::string LocalTimeText(long long utcMs);
