// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/UsbConditions.h"

#include "color/ConditionTexts.h"
#include "orbinterface/OrbInterface.h"
#include "platform/Config.h"

namespace {

// The values are positions in the instrument's list, 0 to 5. AppendUsbConditions relies on the
// same order when it adds its entries, so a change here has to be made there as well.
enum Entry : unsigned long { Filter, WhiteBase, Illuminant, Temperature, Observer, Density };

constexpr int DxxCode = 16;
constexpr int EmissionCode = 100;
constexpr std::int16_t NoDxxTemperature = 65;

// The list can give a null pointer for an entry; it is turned into an empty string here because
// building a std::string from null is undefined.
std::string EntryText(const OrbInterfaceString& list, Entry entry) {
    const char* text = list[entry];
    return text ? text : "";
}

} // namespace

MeasurementConditions ConditionsFromUsbList(const OrbInterfaceString& list) {
    MeasurementConditions conditions;

    // Two of the instrument's filter words differ from the program's keys and are translated; any
    // other word goes to the key lookup unchanged.
    std::string filter = EntryText(list, Filter);
    if (filter == "Polarizer")
        filter = "Pol";
    else if (filter == "UVCut")
        filter = "UV";
    conditions.filter = FilterFromKey(filter);

    // Anything other than "Paper", a missing entry included, counts as absolute. The observer
    // below works the same way: all but "TwoDegree" is read as 10 degrees.
    conditions.whiteBase = WhiteBaseFromKey(EntryText(list, WhiteBase) == "Paper" ? "Pap" : "Abs");

    const std::string illuminant = EntryText(list, Illuminant);
    conditions.dxxTemperature = NoDxxTemperature;
    // The temperature entry is read only for "Dxx". The list has one word for all Dxx illuminants,
    // so the result is code 16 even if 17 to 23 was written before.
    if (illuminant == "Dxx") {
        conditions.illuminant = DxxCode;
        conditions.dxxTemperature =
            static_cast<std::int16_t>(TextToLong(EntryText(list, Temperature)));
    } else if (illuminant == "Emission") {
        conditions.illuminant = EmissionCode;
    } else {
        conditions.illuminant = IlluminantFromKey(illuminant);
    }

    conditions.observer = ObserverFromKey(EntryText(list, Observer) == "TwoDegree" ? "2" : "10");
    conditions.densityStandard = DensityStandardFromKey(EntryText(list, Density));
    return conditions;
}

void AppendUsbConditions(int densityStandard, int whiteBase, int illuminant, int observer,
                         const std::string& reportedTemperature, OrbInterfaceString& list) {
    const bool dxx = IsDxxIlluminant(illuminant);
    std::string illuminantText = IlluminantDisplayText(
        illuminant, dxx ? static_cast<int>(TextToLong(reportedTemperature)) : NoDxxTemperature);
    // The numbered display text is cut back to the plain word, the one ConditionsFromUsbList
    // recognises when the list is read again.
    if (illuminantText == "Dxx1")
        illuminantText = "Dxx";

    // Entries are found by position, so all six are added in the order of Entry, even the empty
    // ones. Leaving out the temperature for a non-Dxx illuminant would move observer and density
    // standard one place forward.
    list.AddString("");
    list.AddString(WhiteBaseDisplayText(whiteBase) == "Abs" ? "Absolute" : "Paper");
    list.AddString(illuminantText.c_str());
    list.AddString(dxx ? reportedTemperature.c_str() : "");
    list.AddString(ObserverDisplayText(observer).starts_with('2') ? "TwoDegree" : "TenDegree");
    list.AddString(DensityStandardDisplayText(densityStandard).c_str());
}

std::string UsbTemperatureEntry(const OrbInterfaceString& list) {
    return EntryText(list, Temperature);
}

// Compares the display texts, not the codes, so two different codes count as the same when they
// are shown alike.
bool SameIlluminant(int a, int aTemperature, int b, int bTemperature) {
    return IlluminantDisplayText(a, aTemperature) == IlluminantDisplayText(b, bTemperature);
}
