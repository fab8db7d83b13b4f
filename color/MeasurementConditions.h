// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record in which a set of measurement conditions travels between the parts of the program.

#include <cstdint>

struct MeasurementConditions {
    static constexpr int NotSet = -1;

    std::int32_t filter = NotSet;
    std::int32_t whiteBase = 1; // absolute
    std::int32_t illuminant = NotSet;
    std::int16_t dxxTemperature = 65;
    std::int32_t observer = NotSet;
    std::int32_t densityStandard = NotSet;

    MeasurementConditions() = default;
    MeasurementConditions(std::int32_t filter, std::int32_t whiteBase, std::int32_t illuminant,
                          std::int16_t dxxTemperature, std::int32_t observer,
                          std::int32_t densityStandard = NotSet)
        : filter(filter), whiteBase(whiteBase), illuminant(illuminant),
          dxxTemperature(dxxTemperature), observer(observer), densityStandard(densityStandard) {}

    bool operator==(const MeasurementConditions&) const = default;
};
