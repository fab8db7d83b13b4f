// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/FunctionEntry.h"
#include "context/SeparatorSetting.h"
#include "ui/OutputPreview.h"

namespace {

// Compares the whole preview string of a measurement with the expected one, for a table of
// selected functions, then checks the symbols of the separator codes on their own. The rows share
// one set of sample values, so the differences between their results come from the functions, the
// label switch and the separators of the row. A loop turns the plain row data into FunctionEntry
// objects, calls OutputPreview and names the row if the strings differ.
struct Function {
    const char* name;
    int kind, code, decimals;
};

struct PreviewCase {
    const char* what;
    std::vector<Function> functions;
    bool labels;
    PreviewSeparators separators;
    std::string expected;
};

constexpr int Enter = SeparatorSetting::Enter;
constexpr int Tab = SeparatorSetting::Tab;

TEST(OutputPreview, ShowsWhatOneMeasurementTypes) {
    PreviewSamples samples;
    samples.decimalSeparator = ',';
    samples.date = "18.12.2026";
    samples.time = "14:03:07";
    samples.conditions = {"PAP", "D65", "10", "DIN", "POL"};
    samples.printout = "(printout)";
    // The byte FC is ü in windows-1252. The expected text has it as UTF-8, so the preview must
    // convert the name.
    samples.colourName = "gr\xFCn"; // windows-1252
    samples.densitometerNames[0] = "Density";

    // The first separator stands between the values of one function, the second follows each
    // function and the third ends the measurement. So the first row ends in two ↵, and a function
    // without values, as d8 here, still leaves its ⇥.
    const PreviewCase cases[] = {
        {"colour values and date",
         {{"CIE Lab", 0, 1, 2}, {"Date", 7, 1, 0}},
         false,
         {Tab, Enter, Enter},
         "52,31 ⇥ -1,20 ⇥ 3,40 ↵ 18.12.2026 ⇥ 14:03:07 ↵ ↵"},
        {"names before the values",
         {{"RGB", 0, 99, 0}},
         true,
         {Tab, Enter, Enter},
         "RGB ⇥ 52 ⇥ -1 ⇥ 3 ↵ ↵"},
        {"four values of a difference, none of formula 8",
         {{"dLab", 1, 1, 2}, {"d8", 1, 8, 2}},
         false,
         {SeparatorSetting::Semicolon, Tab, Enter},
         "0,52 ; -0,31 ; 1,02 ; 1,19 ⇥ ⇥ ↵"},
        {"a long spectrum is shortened",
         {{"Spectrum R", 2, 0, 4}},
         false,
         {Tab, Enter, Enter},
         "0,0500 ⇥ 0,0700 ⇥ ... ⇥ 0,7500 ↵ ↵"},
        {"densities: the current channel and its letter",
         {{"D", 3, 0, 2}, {"DF", 3, 3, 2}},
         false,
         {Tab, Enter, SeparatorSetting::Nothing},
         "1,12 ↵ M ⇥ 1,12 ↵"},
        {"densitometer function",
         {{"Dm", 3, 2, 2}},
         false,
         {Tab, Enter, Enter},
         "Density M ⇥ 1,12 ↵ ↵"},
        {"conditions, colour name and printout texts",
         {{"C", 5, 0, 0}, {"N", 7, 0, 0}, {"P", 6, 0, 0}},
         false,
         {Tab, Enter, Enter},
         "PAP ⇥ D65 ⇥ 10 ⇥ DIN ⇥ POL ↵ grün ↵ (printout) ↵ ↵"},
        {"move-back separators and codes without a key",
         {{"Index", 4, 0, 2}, {"Y", 4, 4, 4}},
         false,
         {SeparatorSetting::BackUpThenRight, 65535, 17},
         "84,12 84,1200"},
        {"nothing selected", {}, true, {Tab, Enter, SeparatorSetting::HomeDown}, "⇱↓"},
    };
    for (const PreviewCase& c : cases) {
        // Owns the entries while the other vector holds plain pointers to them, so both must last
        // until OutputPreview has returned.
        std::vector<std::unique_ptr<FunctionEntry>> owned;
        std::vector<const FunctionEntry*> functions;
        for (const Function& f : c.functions) {
            owned.push_back(std::make_unique<FunctionEntry>(1, 0, 0, 0, 1, f.name, f.kind, f.code,
                                                            7, f.decimals));
            functions.push_back(owned.back().get());
        }
        EXPECT_EQ(OutputPreview(functions, c.labels, c.separators, samples), c.expected) << c.what;
    }
}

TEST(OutputPreview, EverySeparatorWithAKeyHasASymbol) {
    for (int code = 0; code < SeparatorSetting::CodeCount; ++code)
        EXPECT_EQ(SeparatorSymbol(code).empty(), code == SeparatorSetting::Nothing) << code;
    // The codes just outside the range on either side give an empty string.
    EXPECT_EQ(SeparatorSymbol(-1), "");
    EXPECT_EQ(SeparatorSymbol(SeparatorSetting::CodeCount), "");
}

} // namespace
