// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbinterface/Conditions.h"

#include "orbinterface/OrbInterface.h"

#include <cmath>

namespace {

const kti::String Daylight = "Dxx";
const kti::String DaylightWithTemperature = "Dxx, Temperature:";

// Turns the null of a missing entry into an exception. Without it, kti::String would make an empty
// text of the null, and a short list would look like one with empty slots.
const char* Slot(const OrbInterfaceString& list, unsigned long index) {
    const char* text = list[index];
    if (!text)
        throw kti::OutOfBoundException();
    return text;
}

} // namespace

// ApplyConditions reads the same six texts by position from slot 0, so the order here must match
// it, and list must start empty with room for six if it is to be handed back.
void AppendConditions(const kti::KTMeasureConditions& conditions, OrbInterfaceString& list) {
    using namespace ConditionKey;
    list.AddString(conditions.GetMeasureCondition(Filter).GetCharPointer());
    list.AddString(conditions.GetMeasureCondition(WhiteBase).GetCharPointer());

    kti::String illuminant = conditions.GetMeasureCondition(Illumination);
    kti::String temperature;
    // Splits "Dxx, Temperature:5000" into "Dxx" and "5000". An illuminant without a colon goes out
    // unchanged, followed by an empty temperature that keeps the later slots in place.
    if (illuminant.Mid(0, 3) == Daylight && illuminant.GetTokenCount(':') > 1) {
        temperature = illuminant.GetToken(1, ':');
        illuminant = Daylight;
    }
    list.AddString(illuminant.GetCharPointer());
    list.AddString(temperature.GetCharPointer());

    list.AddString(conditions.GetMeasureCondition(Observer).GetCharPointer());
    list.AddString(conditions.GetMeasureCondition(DensityStandard).GetCharPointer());
}

void ApplyConditions(const OrbInterfaceString& list, kti::KTMeasureConditions& conditions) {
    using namespace ConditionKey;
    // All six slots are read before the first write, so a list that is too short throws while
    // conditions is still unchanged.
    const kti::String filter = Slot(list, 0);
    const kti::String whiteBase = Slot(list, 1);
    kti::String illuminant = Slot(list, 2);
    const kti::String temperature = Slot(list, 3);
    const kti::String observer = Slot(list, 4);
    const kti::String densityStandard = Slot(list, 5);

    // Only the filter survives an empty slot; the other conditions are overwritten even with an
    // empty text.
    if (!filter.IsEmpty())
        conditions.SetMeasureCondition(Filter, filter);
    conditions.SetMeasureCondition(WhiteBase, whiteBase);
    // The reverse of the split in AppendConditions: "Dxx" and "5000" become "Dxx,
    // Temperature:5000" again.
    if (illuminant.Mid(0, 3) == Daylight && !temperature.IsEmpty())
        illuminant = DaylightWithTemperature + temperature;
    conditions.SetMeasureCondition(Illumination, illuminant);
    conditions.SetMeasureCondition(Observer, observer);
    conditions.SetMeasureCondition(DensityStandard, densityStandard);
}

kti::String ColorSpaceOfCode(unsigned long code) {
    switch (code) {
    case 0:
        return "CIExyY";
    case 1:
        return "CIELab";
    case 2:
        return "CIELCh";
    case 3:
        return "CIELuv";
    case 4:
        return "CIEXYZ";
    case 5:
        return "RxRyRz";
    case 6:
        return "HunterLab";
    case 11:
        return "LABmg";
    case 12:
        return "LCHmg";
    case 13:
        return "CIELChuv";
    case 99:
        return "RGB";
    default:
        return kti::String();
    }
}

kti::String AutomaticFilter(const float densities[4], float automatic) {
    // The first match in code order wins, so black is chosen when several densities agree. With
    // densities 1.20, 0.30, 0.25, 0.10 and an automatic value of 0.30 the result is "Cyan".
    for (int i = 0; i < 4; ++i)
        if (std::fabs(automatic - densities[i]) <= 0.0001f)
            return DensityFilters[i];
    return "Auto";
}

unsigned long DensityFilterCode(const kti::String& filter) {
    // The position in this table is the code, so its first four names must keep the order of
    // DensityFilters.
    static const char* const modes[] = {"Black", "Cyan", "Magenta", "Yellow", "Max", "Auto"};
    for (unsigned long code = 0; code < 6; ++code)
        if (filter == modes[code])
            return code;
    return 0;
}
