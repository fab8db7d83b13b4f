// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The requests of one measurement, each kind of data asked of the instrument once: the colour
// name and the spectrum of the same measurement share one spectrum request. A request that fails
// is sent once more.

#include "color/MeasurementConditions.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class DeviceAccess;

class MeasurementRequests {
public:
    // Values as the instrument sent them; absent when the request failed twice.
    using Values = std::optional<std::vector<float>>;

    MeasurementRequests(DeviceAccess& access, std::uint8_t number);

    const Values& Colour(std::uint8_t colourSystem);
    const Values& Difference(std::uint8_t reference, std::uint8_t formula);
    const Values& Spectrum(std::uint8_t part);
    // The four densities and the index of the filter the instrument chose.
    const Values& Density(std::uint8_t& filterIndex);
    const Values& Index(std::uint8_t number, std::uint8_t index);
    const std::optional<MeasurementConditions>& Conditions();

private:
    enum class Kind { Colour, Difference, Spectrum, Density, Index };
    using Key = std::pair<Kind, int>;
    template <typename Request> const Values& Once(Key key, std::size_t count, Request request);

    DeviceAccess& access;
    const std::uint8_t number;
    std::map<Key, Values> replies;
    std::uint8_t densityFilter = 0;
    bool conditionsAsked = false;
    std::optional<MeasurementConditions> conditions;
};
