// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of one simulated instrument, shared by all interfaces of its component: whether it is
// attached, the samples it measures in turn, its last measurements, its measurement key and the
// conditions of its reflectance, emission and density sides.

#include "ktimanager/Measurement.h"
#include "plugins/orb/Setup.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace petrel {

class PetrelDevice {
public:
    explicit PetrelDevice(Setup setup);

    const Setup& GetSetup() const { return setup; }
    bool IsAttached() const;

    // Both throw when the instrument is not attached.
    void MeasureReflectance();
    void MeasureEmission();
    void Calibrate();
    bool IsCalibrated() const { return calibrated; }

    // Empty before the first measurement of that kind.
    const std::vector<float>& LastReflectance() const { return lastReflectance; }
    const std::vector<float>& LastEmission() const { return lastEmission; }

    // True once per press of the measurement key (key file or interval).
    bool TakeKeyPress();

    kti::KTMeasureConditions reflectanceConditions;
    kti::KTMeasureConditions emissionConditions;
    kti::KTMeasureConditions densityConditions;
    std::vector<float> paper;

private:
    void RequireAttached() const;
    const std::vector<float>& NextSample();

    Setup setup;
    std::size_t nextSample = 0;
    bool calibrated = false;
    std::vector<float> lastReflectance;
    std::vector<float> lastEmission;
    std::chrono::steady_clock::time_point lastTimedPress;
};

} // namespace petrel
