// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The USB instrument through the OrbInterface library: what the library offers, mapped onto the
// device access operations; it has no name, version or class of its own and keeps one
// measurement. The library reports nothing itself: its false is passed on.

#include "instrument/InstrumentDriver.h"

class UsbDriver : public InstrumentDriver {
public:
    void Close() override;

    bool IsaOrbis() const override { return true; }
    int GetDeviceType() const override;
    std::string GetDeviceName() const override;

    bool MeasControlDownload(int code, int waitSeconds) override;
    bool ExecWhiteMeasurement() override;
    bool ExecRefMeasurement(std::uint8_t a, std::uint8_t b, bool showErrors) override;

    bool NewMeasureRequest(std::uint8_t& status, std::uint8_t& number) override;
    bool CRequest(std::uint8_t number, std::uint8_t colourSystem, float values[3],
                  std::uint8_t& flag) override;
    bool DensityRequest(std::uint8_t number, float values[4], std::uint8_t& filterIndex,
                        std::uint8_t& flag) override;
    bool SpectrumRequest(std::uint8_t number, std::uint8_t part, float values[36],
                         std::uint8_t& flag) override;
    bool IsPaperDefined() override;
    bool MeasurePaper() override;

    // The instrument's filter cannot be changed by the program, so the operator's set follows
    // it, in memory only.
    bool CheckSettings(TrxSet& wanted) override;
    bool ParameterDownload(int densityStandard, int whiteBase, int illuminant,
                           int observer) override;
    bool ParameterRequest(MeasurementConditions& conditions) override;

    // The conditions as program codes; untouched on failure.
    [[nodiscard]] bool ReadConditions(int& densityStandard, int& whiteBase, int& illuminant,
                                      int& dxxTemperature, int& observer, int& filter);
    [[nodiscard]] bool SetDxxTemperature(int dxxTemperature);
};
