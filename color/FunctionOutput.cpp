// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/FunctionOutput.h"

#include "color/ValueText.h"

namespace {

// Builds the list of texts and separators that an output function types, without typing anything
// itself. ValueSteps is the common base: it formats numbers, puts item separators between them and
// closes with a function separator. The density and densitometer functions choose which values to
// pass to it and may put a label in front, while the condition, text and date functions build
// their lists directly. An empty list means there is nothing to type, not even a separator.
constexpr int DensityCount = 4;
// Same order as the densities array, so one filter index selects both the letter and the value.
const char* const ChannelLetters[DensityCount] = {"B", "C", "M", "Y"};

// Guards each use of the filter index as an array index.
bool NamesChannel(int filterIndex) {
    return filterIndex >= 0 && filterIndex < DensityCount;
}

// The values of a function that types its label first.
OutputSteps Labelled(const std::string& label, const OutputSteps& values) {
    OutputSteps steps = LabelSteps(label);
    Append(steps, values);
    return steps;
}

} // namespace

// Two values give text, item separator, text, function separator.
OutputSteps ValueSteps(const float* values, int count, int decimals, char decimalSeparator) {
    OutputSteps steps;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            steps.push_back(ItemStep());
        steps.push_back(TextStep(FormatNumber(values[i], decimals, decimalSeparator)));
    }
    steps.push_back(FunctionStep());
    return steps;
}

// The count includes the total difference where it is 4. Formulas 8 to 10 fall to the default, as
// does any number outside the list.
int DifferenceValueCount(int formula) {
    switch (formula) {
    case 0:
    case 4:
    case 5:
    case 7:
        return 3;
    case 1:
    case 2:
    case 3:
    case 6:
    case 11:
    case 12:
    case 13:
        return 4;
    default:
        return 0;
    }
}

OutputSteps DensitySteps(int code, const float densities[4], int filterIndex, int decimals,
                         char decimalSeparator) {
    switch (code) {
    case 0:
        if (!NamesChannel(filterIndex))
            return {};
        return ValueSteps(&densities[filterIndex], 1, decimals, decimalSeparator);
    case 1:
        return ValueSteps(densities, DensityCount, decimals, decimalSeparator);
    case 3:
        if (!NamesChannel(filterIndex))
            return {};
        return Labelled(ChannelLetters[filterIndex],
                        ValueSteps(&densities[filterIndex], 1, decimals, decimalSeparator));
    // These codes name a fixed channel whatever the instrument chose: code 6 reads densities[2],
    // the M value.
    case 4:
    case 5:
    case 6:
    case 7:
        return ValueSteps(&densities[code - 4], 1, decimals, decimalSeparator);
    default:
        return {};
    }
}

OutputSteps DensitometerSteps(const DensitometerResult& result, const float densities[4],
                              int filterIndex, int decimals, char decimalSeparator,
                              const DensitometerNames& names) {
    // Carries its own leading space, so a label without a channel ends cleanly after the name.
    // Only result code 232 requires a channel; the others just leave out the letter.
    const std::string letter =
        NamesChannel(filterIndex) ? std::string(" ") + ChannelLetters[filterIndex] : "";
    switch (result.resultCode) {
    case 232:
        if (!NamesChannel(filterIndex))
            return {};
        return Labelled(names[0] + letter,
                        ValueSteps(&densities[filterIndex], 1, decimals, decimalSeparator));
    case 233:
        return Labelled(names[0], ValueSteps(densities, DensityCount, decimals, decimalSeparator));
    // The cast makes the word signed before it becomes text: 65535 is typed as -1.
    case 234:
        return Labelled(names[1] + letter + " " +
                            std::to_string(static_cast<std::int16_t>(result.count)),
                        ValueSteps(&result.value, 1, 0, decimalSeparator));
    // Names are packed without gaps, so 235 to 239 map to entries 2 to 6; entry 1 belongs to 234
    // and entry 7 to 252.
    case 235:
    case 236:
    case 237:
    case 238:
    case 239:
        return Labelled(names[static_cast<std::size_t>(result.resultCode - 233)] + letter,
                        ValueSteps(&result.value, 1, 0, decimalSeparator));
    case 252:
        return Labelled(names[7] + letter, ValueSteps(&result.value, 1, 2, decimalSeparator));
    default:
        return {};
    }
}

// Empty texts still take their place between separators, so the number of fields depends only on
// the densitometer flag: three with it, five without.
OutputSteps ConditionSteps(const ConditionOutputTexts& texts, bool densitometer) {
    OutputSteps steps{TextStep(texts.whiteBase)};
    if (!densitometer)
        for (const std::string* text : {&texts.illuminant, &texts.observer})
            steps.insert(steps.end(), {ItemStep(), TextStep(*text)});
    for (const std::string* text : {&texts.densityStandard, &texts.filter})
        steps.insert(steps.end(), {ItemStep(), TextStep(*text)});
    steps.push_back(FunctionStep());
    return steps;
}

// Ends with an item separator, not a function separator, so label and values form one function.
OutputSteps LabelSteps(const std::string& name) {
    return {TextStep(name), ItemStep()};
}

OutputSteps TextFunctionSteps(const std::string& text) {
    return {TextStep(text), FunctionStep()};
}

OutputSteps DateTimeSteps(const std::string& date, const std::string& time) {
    return {TextStep(date), ItemStep(), TextStep(time), FunctionStep()};
}
