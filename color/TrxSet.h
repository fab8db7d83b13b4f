// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operator's measurement conditions, loaded from and stored to the settings file.

#include <cstdint>
#include <string>

#include "color/MeasurementConditions.h"

class Config;

// Settings group and keys of the measurement conditions.
namespace TrxSettings {
inline constexpr const char* Group = "TRXSettings";
inline constexpr const char* Illumination = "Illumination";
inline constexpr const char* DxxTempNr = "DxxTempNr";
inline constexpr const char* Observer = "Observer";
inline constexpr const char* DensityStd = "DensityStd";
inline constexpr const char* WhiteBase = "WhiteBase";
inline constexpr const char* Filter = "Filter";
// Emission measurements: 0 absolute, 1 relative.
inline constexpr const char* PhotometricalMode = "PhotometricalMode";
} // namespace TrxSettings

// The filters each instrument family allows, in list order; 255 ends a row.
constexpr int FilterRowCount = 8;
constexpr int FilterRowLength = 11;
constexpr unsigned char FilterRowEnd = 255;
extern const unsigned char FilterRows[FilterRowCount][FilterRowLength];

// The filter row for a device-type code of "GetDeviceType".
int FilterRowForDeviceType(unsigned long deviceType);

class TrxSet {
public:
    // Loads from the settings (may be null: the defaults, and Save fails).
    TrxSet(Config* settings, unsigned long deviceType);
    virtual ~TrxSet();
    TrxSet(const TrxSet&) = delete;
    TrxSet& operator=(const TrxSet&) = delete;

    // A filter of -1 becomes 1 ("No").
    virtual void SetConditions(const MeasurementConditions& conditions);
    virtual void GetConditions(MeasurementConditions& conditions);
    virtual int GetIllumination();
    virtual std::int16_t GetDxxTempNr();
    virtual int GetObserver();
    virtual int GetDensityStd();
    virtual int GetWhiteBase();
    virtual int GetFilter();

    // True when every value reached the settings file.
    bool Save();

    int GetFilterRow() const { return filterRow; }

protected:
    // The filter code at a position of the instrument's filter row; -1 past its end.
    int FilterAtRowPosition(unsigned position) const;
    // The position of a filter code in the row; -1 when the row lacks it.
    int RowPositionOfFilter(int code) const;

    int illumination = 2;
    std::int16_t dxxTempNr = 55;
    int observer = 0;
    int whiteBase = 1;
    int filter = 2;
    int densityStd = 2;

private:
    void Load();

    Config* settings;
    int filterRow;
};
