// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/TrxSet.h"

#include "color/ConditionTexts.h"
#include "color/GroupTexts.h"
#include "color/Illuminant.h"
#include "platform/Config.h"
#include "text/Text.h"

// Holds the measurement conditions as number codes and converts them to and from the texts of one
// settings group. The constructor turns the device type into a row of this table, then Load reads
// the texts, maps them to codes and forces the filter into that row. SetConditions replaces the
// codes in memory only; the file changes when Save writes them back. Load and Save switch the
// group of a shared Config through GroupScope, so its other users find their group unchanged.
const unsigned char FilterRows[FilterRowCount][FilterRowLength] = {
    {1, 2, 3, 5, 6, 7, 8, 9, 255, 0, 0}, {1, 2, 3, 255, 0, 0, 0, 0, 0, 0, 0},
    {1, 2, 3, 5, 6, 255, 0, 0, 0, 0, 0}, {1, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 2, 4, 255, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 4, 255, 0, 0, 0, 0, 0, 0, 0},
    {7, 8, 9, 255, 0, 0, 0, 0, 0, 0, 0}, {1, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Matches whole codes, not single bits: 0x400000 gives row 2, but 0x400001 falls to the default
// row 0. The result indexes FilterRows without a further check, so it must stay below
// FilterRowCount.
int FilterRowForDeviceType(unsigned long deviceType) {
    switch (deviceType) {
    case 0x1:
    case 0x10:
    case 0x100:
    case 0x1000:
    case 0x10000:
    case 0x100000:
    case 0x200000:
        return 1;
    case 0x400000:
        return 2;
    case 0x800000:
        return 3;
    case 0x1000000:
    case 0x2000000:
    case 0x10000000:
        return 4;
    case 2:
        return 6;
    case 32:
        return 7;
    default:
        return 0;
    }
}

namespace {

// Load compares with this text and Save writes it, so after a change here Load would no longer
// recognise Dxx in files stored before.
constexpr const char* DxxKey = "Dxx";

// Restores the group of a shared Config object once the conditions are read or written.
class GroupScope {
public:
    // The old group is copied in the initialiser list, before the body switches it; the destructor
    // puts it back on every way out of the block, exceptions included.
    GroupScope(Config& config, const std::string& group)
        : config(config), previous(config.GetGroup()) {
        config.SetGroup(group);
    }
    ~GroupScope() { config.SetGroup(previous); }

private:
    Config& config;
    std::string previous;
};

} // namespace

// filterRow has to be set before Load runs, because Load checks the filter against that row.
TrxSet::TrxSet(Config* settings, unsigned long deviceType)
    : settings(settings), filterRow(FilterRowForDeviceType(deviceType)) {
    Load();
}

TrxSet::~TrxSet() {
    settings = nullptr;
}

void TrxSet::Load() {
    std::string illuminationText = "D65", dxxText = "55", observerText = "2", densityText = "DIN",
                whiteBaseText = "Abs", filterText = "Pol";
    if (settings) {
        GroupScope scope(*settings, TrxSettings::Group);
        illuminationText = settings->ReadKey(TrxSettings::Illumination, illuminationText);
        dxxText = settings->ReadKey(TrxSettings::DxxTempNr, dxxText);
        observerText = settings->ReadKey(TrxSettings::Observer, observerText);
        densityText = settings->ReadKey(TrxSettings::DensityStd, densityText);
        whiteBaseText = settings->ReadKey(TrxSettings::WhiteBase, whiteBaseText);
        filterText = settings->ReadKey(TrxSettings::Filter, filterText);
    }

    // "Dxx" is compared exactly, the illuminant words without regard to case.
    if (illuminationText == DxxKey)
        illumination = IlluminantDxxFirst;
    else
        illumination = FindGroupText(ConditionGroups::Illuminants, 0, IlluminantF12,
                                     illuminationText, TextMatch::IgnoreCase, IlluminantD65);

    // The range is checked before the value is narrowed, so that no large number wraps into it.
    const long dxx = TextToLong(dxxText);
    // 30 and 300 are kept, 29 and 301 become 55; 65566, if narrowed first, would have passed as
    // 30.
    dxxTempNr = static_cast<std::int16_t>(dxx < 30 || dxx > 300 ? 55 : dxx);

    observer = TextToLong(observerText) == 10 ? 1 : 0;
    densityStd =
        FindGroupText(ConditionGroups::DensityStandards, 0, 4, densityText, TextMatch::Exact, 2);
    whiteBase =
        FindGroupText(ConditionGroups::WhiteBases, 0, 1, whiteBaseText, TextMatch::IgnoreCase, 1);
    filter = FindGroupText(ConditionGroups::Filters, 1, 11, filterText, TextMatch::IgnoreCase, 2);

    // The instrument may not offer the stored filter: in row 6 (7, 8, 9) a filter of 2 is replaced
    // by 7, the first entry.
    if (RowPositionOfFilter(filter) < 0)
        filter = FilterRows[filterRow][0];
}

// The cells after the end mark are zero padding, so a cell alone does not show whether its
// position is valid: in row 1 the mark stands at 3, and position 5 holds 0 but gives -1.
int TrxSet::FilterAtRowPosition(unsigned position) const {
    if (position >= FilterRowLength || FilterRows[filterRow][position] == FilterRowEnd)
        return -1;
    // Positions past the end mark are not list entries.
    for (unsigned i = 0; i < position; ++i)
        if (FilterRows[filterRow][i] == FilterRowEnd)
            return -1;
    return FilterRows[filterRow][position];
}

int TrxSet::RowPositionOfFilter(int code) const {
    for (int i = 0; i < FilterRowLength && FilterRows[filterRow][i] != FilterRowEnd; ++i)
        if (FilterRows[filterRow][i] == code)
            return i;
    return -1;
}

void TrxSet::SetConditions(const MeasurementConditions& conditions) {
    filter = conditions.filter == MeasurementConditions::NotSet ? 1 : conditions.filter;
    whiteBase = conditions.whiteBase;
    illumination = conditions.illuminant;
    dxxTempNr = conditions.dxxTemperature;
    observer = conditions.observer;
    densityStd = conditions.densityStandard;
}

void TrxSet::GetConditions(MeasurementConditions& conditions) {
    conditions =
        MeasurementConditions(filter, whiteBase, illumination, dxxTempNr, observer, densityStd);
}

int TrxSet::GetIllumination() {
    return illumination;
}
std::int16_t TrxSet::GetDxxTempNr() {
    return dxxTempNr;
}
int TrxSet::GetObserver() {
    return observer;
}
int TrxSet::GetDensityStd() {
    return densityStd;
}
int TrxSet::GetWhiteBase() {
    return whiteBase;
}
int TrxSet::GetFilter() {
    return filter;
}

bool TrxSet::Save() {
    if (!settings)
        return false;
    // Read through the virtual getters, so a derived class that overrides them decides what is
    // stored.
    const int illuminationCode = GetIllumination();
    const std::int16_t dxx = GetDxxTempNr();
    const int observerCode = GetObserver();
    const int densityCode = GetDensityStd();
    const int whiteBaseCode = GetWhiteBase();
    const int filterCode = GetFilter();

    // Every code in the Dxx range is stored as the one word Dxx, which Load turns into
    // IlluminantDxxFirst; the temperature number goes into its own key.
    const bool daylight =
        illuminationCode >= IlluminantDxxFirst && illuminationCode <= IlluminantDxxLast;
    std::string observerText = GroupText(ConditionGroups::Observers, observerCode);
    std::erase(observerText, '\xB0');

    GroupScope scope(*settings, TrxSettings::Group);
    bool stored = settings->WriteKey(
        TrxSettings::Illumination,
        daylight ? DxxKey : GroupText(ConditionGroups::Illuminants, illuminationCode));
    // &= does not short-circuit, so the remaining keys are still written after one has failed, and
    // the result stays false.
    stored &= settings->WriteKey(TrxSettings::DxxTempNr, std::to_string(dxx));
    stored &= settings->WriteKey(TrxSettings::Observer, observerText);
    stored &= settings->WriteKey(TrxSettings::DensityStd,
                                 GroupText(ConditionGroups::DensityStandards, densityCode));
    stored &= settings->WriteKey(TrxSettings::WhiteBase,
                                 GroupText(ConditionGroups::WhiteBases, whiteBaseCode));
    stored &=
        settings->WriteKey(TrxSettings::Filter, GroupText(ConditionGroups::Filters, filterCode));
    return stored;
}
