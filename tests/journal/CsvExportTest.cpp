// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/CsvExport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Compares the exported CSV and the tab-separated copy with exact expected text. Measured builds
// one record, Three collects three of them, and ExportRows turns these into rows of fields, asking
// the State callback for the state column. CsvText and CopyText then write the rows out.
MeasurementRecord Measured(long number, const char* local, long long utcMs, OutputSteps steps) {
    MeasurementRecord record;
    record.measurementNumber = number;
    record.receivedLocal = local;
    record.receivedUtcMs = utcMs;
    record.instrument.name = "Lumetta 2";
    record.conditions = "D65 10\xB0";
    record.steps = std::move(steps);
    return record;
}

// The records carry three, four and one values, so the headings must follow the longest row while
// shorter rows end early without empty fields. The decimal character is already part of the typed
// texts; the export does not convert it.
std::vector<MeasurementRecord> Three(char decimal) {
    const std::string d(1, decimal);
    return {
        Measured(1, "2026-12-19 18:03:04", 1'797'699'784'000LL,
                 {TextStep("52" + d + "31"), ItemStep(), TextStep("-1" + d + "20"), ItemStep(),
                  TextStep("3" + d + "40"), FunctionStep(), BlockStep()}),
        Measured(2, "2026-12-19 18:03:08", 1'797'699'788'000LL,
                 {TextStep("50" + d + "02"), ItemStep(), TextStep("0" + d + "00"), ItemStep(),
                  TextStep("2" + d + "10"), FunctionStep(), TextStep("say \"hi\"; ok"),
                  FunctionStep(), BlockStep()}),
        Measured(3, "2026-12-19 18:03:12", 1'797'699'792'000LL, {TextStep("7"), BlockStep()}),
    };
}

const ExportHeadings Headings{"Time",       "Time (UTC)", "Instrument", "Number",
                              "Conditions", "State",      "Value"};

std::string State(const MeasurementRecord& record) {
    return record.measurementNumber == 3 ? "stopped at step 1 of 2" : "typed";
}

// ValueCount looks at the same rows that are written, here giving 4 and so the headings "Value 1"
// to "Value 4".
std::string Csv(char decimal) {
    const std::vector<ExportRow> rows = ExportRows(Three(decimal), State);
    return CsvText(ExportHeadingRow(Headings, ValueCount(rows)), rows, decimal);
}

TEST(CsvExport, ThreeMeasurementsWithAPointAsDecimalSeparator) {
    // The UTC column comes from the milliseconds and the local one from the stored text, hence the
    // hour between them. Quotes inside a field are doubled and the field is quoted.
    EXPECT_EQ(
        Csv('.'),
        "Time,Time (UTC),Instrument,Number,Conditions,State,Value 1,Value 2,Value 3,Value 4\r\n"
        "2026-12-19 18:03:04,2026-12-19T17:03:04Z,Lumetta 2,1,D65 10\xB0,typed,52.31,-1.20,3.40\r\n"
        "2026-12-19 18:03:08,2026-12-19T17:03:08Z,Lumetta 2,2,D65 10\xB0,typed,50.02,0.00,2.10,"
        "\"say \"\"hi\"\"; ok\"\r\n"
        "2026-12-19 18:03:12,2026-12-19T17:03:12Z,Lumetta 2,3,D65 10\xB0,stopped at step 1 of "
        "2,7\r\n");
}

// With the comma as decimal separator the values carry commas, so ';' separates the fields.
TEST(CsvExport, ThreeMeasurementsWithACommaAsDecimalSeparator) {
    EXPECT_EQ(
        Csv(','),
        "Time;Time (UTC);Instrument;Number;Conditions;State;Value 1;Value 2;Value 3;Value 4\r\n"
        "2026-12-19 18:03:04;2026-12-19T17:03:04Z;Lumetta 2;1;D65 10\xB0;typed;52,31;-1,20;3,40\r\n"
        "2026-12-19 18:03:08;2026-12-19T17:03:08Z;Lumetta 2;2;D65 10\xB0;typed;50,02;0,00;2,10;"
        "\"say \"\"hi\"\"; ok\"\r\n"
        "2026-12-19 18:03:12;2026-12-19T17:03:12Z;Lumetta 2;3;D65 10\xB0;stopped at step 1 of "
        "2;7\r\n");
}

TEST(CsvExport, QuotesLineBreaksAndCopiesTabSeparatedRows) {
    const std::vector<ExportRow> rows = {{"a\r\nb", "x\ty", "plain"}};
    EXPECT_EQ(CsvText({"h"}, rows, '.'), "h\r\n\"a\r\nb\",x\ty,plain\r\n");
    // For copying, the carriage return and the line feed each become a blank, as does a tab, so a
    // field cannot break the grid.
    EXPECT_EQ(CopyText(rows), "a  b\tx y\tplain\n");
    const std::string copied = CopyText(ExportRows(Three('.'), State));
    EXPECT_EQ(copied.substr(0, copied.find('\n') + 1),
              "2026-12-19 18:03:04\t2026-12-19T17:03:04Z\tLumetta 2\t1\tD65 "
              "10\xB0\ttyped\t52.31\t-1.20\t3.40\n");
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 3);
}

} // namespace
