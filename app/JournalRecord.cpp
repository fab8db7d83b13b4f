// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/JournalRecord.h"

#include "app/OutputSeparator.h"
#include "journal/CsvExport.h"
#include "session/Measurement.h"

#include <chrono>

namespace {

// Builds journal records from what the session or a printing instrument delivered. Both builders
// take the time as UTC milliseconds through UtcMs, derive the local text from that number, and
// finish with StampSeparators. They differ in where time and instrument come from: a measurement
// carries its own, a printout gets the current time and a name passed in.
long long UtcMs(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

// Stores the separator codes in the record itself, so a later change of the settings does not
// alter what an existing record says.
void StampSeparators(MeasurementRecord& record, const Separators& separators) {
    record.itemSeparator = separators.item.GetCode();
    record.functionSeparator = separators.function.GetCode();
    record.blockSeparator = separators.block.GetCode();
}

} // namespace

MeasurementRecord JournalRecordOf(const Measurement& measurement, const Separators& separators) {
    MeasurementRecord record;
    // The moment the session found it, not the moment it is typed: it may have waited.
    record.receivedUtcMs = UtcMs(measurement.receivedAt);
    // Derived from the stored milliseconds rather than from a second clock reading, so both fields
    // name the same moment.
    record.receivedLocal = LocalTimeText(record.receivedUtcMs);
    const InstrumentIdentity& instrument = measurement.instrument;
    record.instrument.name = instrument.name;
    record.instrument.deviceType = static_cast<std::uint32_t>(instrument.deviceType);
    record.instrument.softwareVersion = std::to_string(instrument.softwareVersion);
    record.instrument.deviceClass = std::to_string(instrument.deviceClass);
    record.instrument.connection = instrument.connection;
    record.conditions = measurement.conditionsText;
    record.measurementNumber = measurement.number;
    for (const MeasuredFunction& function : measurement.functions) {
        record.functions.push_back({function.name, function.values, function.steps});
        // The flag is only ever cleared here: one incomplete function marks the whole record, and
        // the functions after it are still added.
        if (!function.complete)
            record.complete = false;
    }
    record.steps = measurement.steps;
    StampSeparators(record, separators);
    return record;
}

MeasurementRecord JournalRecordOfPrintout(const OutputSteps& steps, const std::string& instrument,
                                          const Separators& separators) {
    MeasurementRecord record;
    // No Measurement comes with a printout, so the time is that of this call.
    record.receivedUtcMs = UtcMs(std::chrono::system_clock::now());
    record.receivedLocal = LocalTimeText(record.receivedUtcMs);
    record.instrument.name = instrument;
    record.steps = steps;
    StampSeparators(record, separators);
    return record;
}
