// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue of output functions as plain data: every function the program can type, in the
// order in which it is offered.

#include <cstdint>
#include <span>
#include <string>

// Which connected instrument a row exists for; the spectral curve differs between them.
enum class RowCondition { Always, Lumetta, Orb, NeitherLumettaNorOrb };

// Measurement-mode bits of FunctionRow::modes.
namespace ModeBit {
inline constexpr std::uint32_t R = 1; // reflectance
inline constexpr std::uint32_t E = 2; // emission
inline constexpr std::uint32_t T = 4; // transmission
} // namespace ModeBit

struct FunctionRow {
    // The name: text firstText of group "MyWorkWindow", then text secondText, then suffix; a
    // text number below 0 adds nothing.
    int firstText;
    int secondText;
    const char* suffix;
    int kind;
    int code;
    int width;
    int decimals;
    std::uint32_t modes;
    std::uint32_t devices;
    std::uint32_t minVersionTrx;
    RowCondition only;
};

std::span<const FunctionRow> FunctionRows();

// The name in the loaded language.
std::string RowName(const FunctionRow& row);

// The first row of that kind and code, for tools that know a value only by them; null when none.
const FunctionRow* FindFunctionRow(int kind, int code);
