// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vocabulary of the measurement conditions: codes, the short keys in which instruments and
// the device layer exchange them, and their display texts.

#include <string>

#include "color/MeasurementConditions.h"

// Text groups of the measurement conditions and the colour names.
namespace ConditionGroups {
inline constexpr const char* Illuminants = "IllumStrings";
inline constexpr const char* Observers = "ObserverStrings";
inline constexpr const char* DensityStandards = "DStdStrings";
inline constexpr const char* WhiteBases = "WBaseStrings";
inline constexpr const char* Filters = "ShortFilterStrings";
inline constexpr const char* Settings = "TRXSettingsStrings";
inline constexpr const char* ColorNames = "FarbTexte";
// The long names of density standards, white bases and filters by code.
inline constexpr const char* DensityStandardNames = "DensityStd";
inline constexpr const char* WhiteBaseNames = "WhiteBase";
inline constexpr const char* FilterNames = "Filter";
} // namespace ConditionGroups

// Every key not in the table gives 35 (F12).
int IlluminantFromKey(const std::string& key);
std::string IlluminantDisplayText(int code, int dxxTemperature);

// "10" gives 1, anything else 0.
int ObserverFromKey(const std::string& key);
// "2°" and "10°" with the degree sign of the loaded language.
std::string ObserverDisplayText(int code);

// Every key not in the table gives 1 ("No").
int FilterFromKey(const std::string& key);
std::string FilterDisplayText(int code);

// "Pap" gives 0, anything else 1.
int WhiteBaseFromKey(const std::string& key);
std::string WhiteBaseDisplayText(int code);

// Every key not in the table gives 2 ("DIN").
int DensityStandardFromKey(const std::string& key);
std::string DensityStandardDisplayText(int code);

// The conditions as the measurement-conditions output types them: display texts in upper case,
// the observer without its degree sign.
struct ConditionOutputTexts {
    std::string whiteBase;
    std::string illuminant;
    std::string observer;
    std::string densityStandard;
    std::string filter;
};
ConditionOutputTexts GetConditionOutputTexts(const MeasurementConditions& conditions);
