// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/ConditionTexts.h"

#include <iterator>

#include "color/Illuminant.h"
#include "color/Observer.h"
#include "text/Text.h"

namespace {

// Translates measurement-condition codes to and from short keys and display texts. Key lookups
// fall back to a fixed code when nothing matches, while display lookups give an empty text for a
// code they do not know. GetConditionOutputTexts gathers the display texts of one set of
// conditions and puts them in upper case for typing.
struct KeyedCode {
    const char* key;
    int code;
};

// F12 has no entry because IlluminantFromKey returns its code for every key that is not found.
const KeyedCode IlluminantKeys[] = {
    {"A", 0},     {"C", 1},     {"D65", 2},   {"D50", 3},   {"Il1", 8},   {"Il2", 9},
    {"Il3", 10},  {"Il4", 11},  {"Dxx1", 16}, {"Dxx2", 17}, {"Dxx3", 18}, {"Dxx4", 19},
    {"Dxx5", 20}, {"Dxx6", 21}, {"Dxx7", 22}, {"Dxx8", 23}, {"F1", 24},   {"F2", 25},
    {"F3", 26},   {"F4", 27},   {"F5", 28},   {"F6", 29},   {"F7", 30},   {"F8", 31},
    {"F9", 32},   {"F10", 33},  {"F11", 34},
};

// The position is the filter code, so entries must not be reordered. Code 0 can be displayed, but
// FilterFromKey starts at 1 and never returns it.
const char* const FilterKeys[] = {"???", "No",   "Pol", "D65", "Repro",
                                  "UV",  "Cust", "D8i", "D8e", "D8t"};

// The position is the density standard code in both arrays, so they must stay parallel. Empty
// strings hold the places of codes 5 and 7, which have no text.
const char* const DensityKeys[] = {"ANSIA", "ANSIT", "DIN", "DINNB", "SPI", "", "ANSIM", "", "DS1"};
const char* const DensityTexts[] = {"ANSI A", "ANSI T", "DIN", "DIN NB", "SPI",
                                    "",       "ANSI M", "",    "DS1"};

constexpr unsigned JapaneseCountryCode = 81;
constexpr unsigned ChineseCountryCode = 86;

// Changes only the ASCII letters a to z; other bytes, such as those of a code page, pass through
// whatever the locale.
std::string ToUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string ObserverAngleText(int code) {
    if (!ObserverTable::IsSupported(code))
        return {};
    return code == Observer10Degree ? "10" : "2";
}

} // namespace

int IlluminantFromKey(const std::string& key) {
    for (const KeyedCode& k : IlluminantKeys)
        if (key == k.key)
            return k.code;
    return IlluminantF12;
}

// For the Dxx codes the text shows the temperature number, not the slot: code 16 with number 65
// gives "D65". The other numbered texts come from the code itself, so 8 gives "Il1" and 24 gives
// "F1".
std::string IlluminantDisplayText(int code, int dxxTemperature) {
    switch (code) {
    case IlluminantA:
        return "A";
    case IlluminantC:
        return "C";
    case IlluminantD65:
        return "D65";
    case IlluminantD50:
        return "D50";
    default:
        break;
    }
    if (code >= 8 && code <= 11)
        return std::string("Il").append(std::to_string(code - 7));
    if (code >= IlluminantDxxFirst && code <= IlluminantDxxLast)
        return std::string("D").append(std::to_string(dxxTemperature));
    if (code >= IlluminantF1 && code <= IlluminantF12)
        return std::string("F").append(std::to_string(code - 23));
    return {};
}

int ObserverFromKey(const std::string& key) {
    return key == "10" ? Observer10Degree : Observer2Degree;
}

std::string ObserverDisplayText(int code) {
    const std::string angle = ObserverAngleText(code);
    if (angle.empty())
        return {};
    // The Chinese sign is written as two adjacent literals because a hex escape takes in every hex
    // digit that follows, and C is one.
    std::string text;
    // The degree sign is a different byte in the Japanese and Chinese code pages.
    if (Text::GetCountryCode() == ChineseCountryCode)
        text = angle + "\xA1"
                       "C";
    else if (Text::GetCountryCode() == JapaneseCountryCode)
        text = angle + "\xDF";
    else
        text = angle + "\xB0";
    return Text::ConvertText(text);
}

int FilterFromKey(const std::string& key) {
    for (int code = 1; code < static_cast<int>(std::size(FilterKeys)); ++code)
        if (key == FilterKeys[code])
            return code;
    return 1;
}

std::string FilterDisplayText(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(FilterKeys)))
        return {};
    return FilterKeys[code];
}

int WhiteBaseFromKey(const std::string& key) {
    return key == "Pap" ? 0 : 1;
}

std::string WhiteBaseDisplayText(int code) {
    if (code == 0)
        return "Pap";
    if (code == 1)
        return "Abs";
    return {};
}

int DensityStandardFromKey(const std::string& key) {
    // The test for an empty entry keeps an empty key from matching one of the placeholders; it
    // gets the fallback instead.
    for (int code = 0; code < static_cast<int>(std::size(DensityKeys)); ++code)
        if (*DensityKeys[code] && key == DensityKeys[code])
            return code;
    return 2;
}

std::string DensityStandardDisplayText(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(DensityTexts)))
        return {};
    return DensityTexts[code];
}

// A code left at NotSet gives an empty text rather than a missing field, so the caller can still
// type all positions.
ConditionOutputTexts GetConditionOutputTexts(const MeasurementConditions& conditions) {
    ConditionOutputTexts texts;
    texts.whiteBase = ToUpper(WhiteBaseDisplayText(conditions.whiteBase));
    texts.illuminant =
        ToUpper(IlluminantDisplayText(conditions.illuminant, conditions.dxxTemperature));
    // The degree sign is one byte, or two in the Chinese form; the output drops it either way.
    texts.observer = ObserverAngleText(conditions.observer);
    texts.densityStandard = ToUpper(DensityStandardDisplayText(conditions.densityStandard));
    texts.filter = ToUpper(FilterDisplayText(conditions.filter));
    return texts;
}
