// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/CsvExport.h"

#include <algorithm>
#include <ctime>

namespace {

// Must match the number of leading cells that ExportRows and ExportHeadingRow put before the
// values, because ValueCount subtracts it from the row length.
constexpr std::size_t FixedColumns = 6;

// Whole seconds only: the division drops the milliseconds, so 1999 becomes second 1. The _r
// functions fill the local structure instead of a shared static one.
std::string TimeText(long long utcMs, bool utc, const char* format) {
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm parts{};
    if (utc)
        gmtime_r(&seconds, &parts);
    else
        localtime_r(&seconds, &parts);
    // strftime returns 0 when the text does not fit, which would give an empty string. The longer
    // format used here needs 20 characters for a four-digit year, plus the terminator.
    char buffer[40];
    const std::size_t size = std::strftime(buffer, sizeof buffer, format, &parts);
    return std::string(buffer, size);
}

// Quotes a field only if it holds the separator, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b". Which separator is in use matters, so 3,5 stays bare in a file
// separated by semicolons.
std::string CsvField(const std::string& field, char separator) {
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::string IsoUtc(long long utcMs) {
    return TimeText(utcMs, true, "%Y-%m-%dT%H:%M:%SZ");
}

std::string LocalTimeText(long long utcMs) {
    return TimeText(utcMs, false, "%Y-%m-%d %H:%M:%S");
}

// Each row has six fixed cells followed by as many values as its record yields, so rows can differ
// in length. The cell order has to agree with ExportHeadingRow.
std::vector<ExportRow>
ExportRows(const std::vector<MeasurementRecord>& records,
           const std::function<std::string(const MeasurementRecord&)>& stateText) {
    std::vector<ExportRow> rows;
    rows.reserve(records.size());
    for (const MeasurementRecord& record : records) {
        ExportRow row{record.receivedLocal,   IsoUtc(record.receivedUtcMs),
                      record.instrument.name, std::to_string(record.measurementNumber),
                      record.conditions,      stateText(record)};
        for (std::string& value : TypedValues(record))
            row.push_back(std::move(value));
        rows.push_back(std::move(row));
    }
    return rows;
}

// valueCount should come from ValueCount over the same rows, so that the longest row has a heading
// for each value. Numbering starts at 1; a count of 0 leaves the fixed headings alone.
ExportRow ExportHeadingRow(const ExportHeadings& headings, std::size_t valueCount) {
    ExportRow row{headings.received, headings.receivedUtc, headings.instrument,
                  headings.number,   headings.conditions,  headings.state};
    for (std::size_t i = 1; i <= valueCount; ++i)
        row.push_back(headings.value + " " + std::to_string(i));
    return row;
}

// The sizes are unsigned, so the check keeps a row shorter than six cells from wrapping round to a
// huge number. Rows of 7 and 9 cells give 3; no rows give 0.
std::size_t ValueCount(const std::vector<ExportRow>& rows) {
    std::size_t widest = 0;
    for (const ExportRow& row : rows)
        widest = std::max(widest, row.size() > FixedColumns ? row.size() - FixedColumns : 0);
    return widest;
}

std::string CsvText(const ExportRow& heading, const std::vector<ExportRow>& rows,
                    char decimalSeparator) {
    // With a decimal comma the columns are split by semicolons, so that numbers need no quotes.
    const char separator = decimalSeparator == ',' ? ';' : ',';
    std::string text;
    auto addRow = [&](const ExportRow& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += separator;
            text += CsvField(row[i], separator);
        }
        // Every row ends in CR LF, the last one and the heading included. Short rows are not
        // filled up with empty cells.
        text += "\r\n";
    };
    addRow(heading);
    for (const ExportRow& row : rows)
        addRow(row);
    return text;
}

// Tab-separated text without a heading row. Nothing is quoted here, so tabs and line breaks inside
// a field must go or they would split the cell; each becomes one blank, and a CR LF pair therefore
// two.
std::string CopyText(const std::vector<ExportRow>& rows) {
    std::string text;
    for (const ExportRow& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += '\t';
            std::string field = row[i];
            std::replace_if(
                field.begin(), field.end(),
                [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
            text += field;
        }
        text += '\n';
    }
    return text;
}
