// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/MeasurementRequests.h"

#include "instrument/DeviceAccess.h"

MeasurementRequests::MeasurementRequests(DeviceAccess& access, std::uint8_t number)
    : access(access), number(number) {}

// The key must hold each argument that can change the reply. The object's own number stays out of
// it because it is const.
template <typename Request>
const MeasurementRequests::Values& MeasurementRequests::Once(Key key, std::size_t count,
                                                             Request request) {
    // A request that failed twice is stored as an empty reply and found here too, so functions
    // that share it do not send it again.
    auto found = replies.find(key);
    if (found != replies.end())
        return found->second;
    std::vector<float> values(count, 0.0f);
    std::uint8_t flag = 0; // the instrument's flag of each reply is not used
    Values reply;
    // One garbled or lost reply is asked for once more before the function is given up.
    if (request(values.data(), flag) || request(values.data(), flag))
        reply = std::move(values);
    // Later insertions leave the elements of a std::map in place, so the returned reference stays
    // valid while other requests are made.
    return replies.emplace(key, std::move(reply)).first->second;
}

const MeasurementRequests::Values& MeasurementRequests::Colour(std::uint8_t colourSystem) {
    return Once({Kind::Colour, colourSystem}, 3, [&](float* values, std::uint8_t& flag) {
        return access.CRequest(number, colourSystem, values, flag);
    });
}

const MeasurementRequests::Values& MeasurementRequests::Difference(std::uint8_t reference,
                                                                   std::uint8_t formula) {
    // Both bytes fit into one int without overlapping: reference 64 and formula 2 give 64 * 256 +
    // 2 = 16386.
    return Once({Kind::Difference, reference * 256 + formula}, 4,
                [&](float* values, std::uint8_t& flag) {
                    return access.CDifRequest(reference, formula, values, flag);
                });
}

const MeasurementRequests::Values& MeasurementRequests::Spectrum(std::uint8_t part) {
    return Once({Kind::Spectrum, part}, 36, [&](float* values, std::uint8_t& flag) {
        return access.SpectrumRequest(number, part, values, flag);
    });
}

const MeasurementRequests::Values& MeasurementRequests::Density(std::uint8_t& filterIndex) {
    const Values& reply = Once({Kind::Density, 0}, 4, [&](float* values, std::uint8_t& flag) {
        return access.DensityRequest(number, values, densityFilter, flag);
    });
    // When the reply is already stored no request runs, so the filter comes from the member that
    // the first call filled.
    filterIndex = densityFilter;
    return reply;
}

const MeasurementRequests::Values& MeasurementRequests::Index(std::uint8_t measurement,
                                                              std::uint8_t index) {
    // The measurement is the caller's, who passes the reference for difference indices, so it
    // belongs in the key.
    return Once({Kind::Index, measurement * 256 + index}, 1,
                [&](float* values, std::uint8_t& flag) {
                    return access.IndexValueRequest(measurement, index, values, flag);
                });
}

const std::optional<MeasurementConditions>& MeasurementRequests::Conditions() {
    if (!conditionsAsked) {
        // Set before asking, so that a failure is remembered as well and later calls return empty
        // at once.
        conditionsAsked = true;
        MeasurementConditions reported;
        if (access.ParameterRequest(reported) || access.ParameterRequest(reported))
            conditions = reported;
    }
    return conditions;
}
