// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One output function of the catalogue: what the measurement cycle asks the instrument for, how
// its values are written, where it is offered, and whether and where the operator put it in the
// output order.

#include <cstdint>
#include <string>

// The kinds of output function, as stored in FunctionEntry::kind.
namespace FunctionKind {
inline constexpr int ColourValues = 0; // code: colour system
inline constexpr int Difference = 1;   // code: colour system of the difference
inline constexpr int Spectrum = 2;     // code: 0 measured curve, 1 density, 2 K/S, 3 fourth curve
inline constexpr int Density = 3;      // code: see the density functions of the catalogue
inline constexpr int Index = 4;        // code: index or difference formula
inline constexpr int Conditions = 5;   // the measurement conditions
inline constexpr int Printout = 6;     // the instrument's own printout; never with another function
inline constexpr int Extra = 7;        // code: 0 colour name, 1 date and time
} // namespace FunctionKind

// Settings groups that hold the operator's choice, keyed by the function's name.
namespace FunctionSettings {
inline constexpr const char* Selected = "Functions";
inline constexpr const char* Position = "FunctionsPosInList";
} // namespace FunctionSettings

class FunctionEntry {
public:
    // Loads selected and position from the program settings.
    FunctionEntry(std::uint32_t modeMask, std::uint32_t minVersionTrx,
                  std::uint32_t minVersionDensitometer, std::uint32_t minVersionLumetta,
                  std::uint32_t deviceMask, std::string name, int kind, int code, int width,
                  int decimals);
    // Stores selected and position back.
    ~FunctionEntry();
    // The same while the entry stays.
    void Save() const;
    FunctionEntry(const FunctionEntry&) = delete;
    FunctionEntry& operator=(const FunctionEntry&) = delete;

    std::uint8_t selected = 0;
    std::string name;
    std::uint32_t minVersionTrx;
    std::uint32_t minVersionDensitometer;
    std::uint32_t minVersionLumetta;
    int kind;
    int code;
    int width;
    int decimals;
    std::uint32_t deviceMask;
    std::uint32_t modeMask; // bit 2^m for measurement mode m
    int position = 0;       // place among the selected functions; 0 when not selected
};
