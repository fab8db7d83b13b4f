// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/orb/PetrelDevice.h"

#include "color/Illuminant.h"
#include "ktimanager/Exception.h"
#include "plugins/orb/Samples.h"

#include <filesystem>
#include <system_error>

namespace petrel {
namespace {

// Simulates a measuring instrument: spectra come from built-in samples taken in turn, and key
// presses come from a file or a clock. Reflectance and emission measurements share one position in
// the sample list, so mixing them advances the same sequence. Measuring and calibrating throw when
// the instrument is detached, while asking for a key press just reports none.
kti::KTMeasureConditions DefaultConditions(const char* illumination) {
    kti::KTMeasureConditions conditions;
    conditions.SetMeasureCondition("Physical.Filter", "No");
    conditions.SetMeasureCondition("Physical.NumberOfDataPointsSpectrum", "36");
    conditions.SetMeasureCondition("Physical.WavelengthSpectrumMin", "380nm");
    conditions.SetMeasureCondition("Physical.WavelengthSpectrumMax", "730nm");
    conditions.SetMeasureCondition("Colorimetric.WhiteBase", "Absolute");
    conditions.SetMeasureCondition("Colorimetric.Illumination", illumination);
    conditions.SetMeasureCondition("Colorimetric.Observer", "TwoDegree");
    conditions.SetMeasureCondition("Colorimetric.DensityStandard", "DIN");
    conditions.SetMeasureCondition("Colorimetric.DensityFilterMode", "Auto");
    conditions.SetMeasureCondition("ColorSpaceDescription.Type", "CIELab");
    conditions.SetMeasureCondition("ColorSpaceDescription.AbsoluteOrDeltaVector", "AbsoluteVector");
    return conditions;
}

} // namespace

// The paper starts as 36 ones, a perfect white. The key clock starts here, so the first timed
// press is due one full interval after construction.
PetrelDevice::PetrelDevice(Setup setup)
    : reflectanceConditions(DefaultConditions("D65")),
      emissionConditions(DefaultConditions("Emission")),
      densityConditions(DefaultConditions("D65")), paper(36, 1.0f), setup(std::move(setup)),
      lastTimedPress(std::chrono::steady_clock::now()) {}

bool PetrelDevice::IsAttached() const {
    if (!setup.attached)
        return false;
    std::error_code error;
    // With the error code, a failed check does not throw; it counts as no file, so the instrument
    // stays attached.
    return setup.unplugFile.empty() || !std::filesystem::exists(setup.unplugFile, error);
}

void PetrelDevice::RequireAttached() const {
    if (!IsAttached())
        throw kti::Exception("Instrument not attached");
}

const std::vector<float>& PetrelDevice::NextSample() {
    // Needs a non-empty list of names that FindSample knows; Setup::FromEnvironment provides both.
    // With seven samples, index 6 wraps to 0.
    const std::string& name = setup.samples[nextSample];
    nextSample = (nextSample + 1) % setup.samples.size();
    return FindSample(name)->reflectance;
}

void PetrelDevice::MeasureReflectance() {
    RequireAttached();
    lastReflectance = NextSample();
}

// In emission the instrument sees the sample lit by daylight: its reflectance times D65.
void PetrelDevice::MeasureEmission() {
    RequireAttached();
    const std::vector<float>& sample = NextSample();
    const IlluminantSpectrum daylight(IlluminantD65, 65);
    lastEmission.clear();
    for (std::size_t i = 0; i < sample.size(); ++i)
        lastEmission.push_back(sample[i] * daylight.Power()[static_cast<int>(i)]);
}

void PetrelDevice::Calibrate() {
    RequireAttached();
    calibrated = true;
}

bool PetrelDevice::TakeKeyPress() {
    if (!IsAttached())
        return false;
    if (!setup.keyFile.empty()) {
        std::error_code error;
        // True only if a file was really deleted, so one file gives one press; otherwise the timer
        // still gets its chance.
        if (std::filesystem::remove(setup.keyFile, error))
            return true;
    }
    if (setup.keyIntervalMs > 0) {
        const auto now = std::chrono::steady_clock::now();
        // Counts from the last timed press reported, and missed presses do not pile up: at 500 ms,
        // a first call after 1700 ms reports one press and the next is due at 2200 ms.
        if (now - lastTimedPress >= std::chrono::milliseconds(setup.keyIntervalMs)) {
            lastTimedPress = now;
            return true;
        }
    }
    return false;
}

} // namespace petrel
