// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial instrument family (the TRX instruments, the densitometers on their protocol, the
// Lumetta with its scanning table, the Viseon) through the program's TRXLib: every operation
// goes to the library operation of the same meaning with its arguments unchanged. The condition
// check, download and request are in ConditionCheck.cpp.

#include "instrument/InstrumentDriver.h"

class TRXLib;

class SerialFamilyDriver : public InstrumentDriver {
public:
    explicit SerialFamilyDriver(TRXLib& library) : library(library) {}

    void Close() override;

    bool IsaTRX() const override;
    bool IsaDensitometer() const override;
    bool IsaLumetta() const override;
    bool IsaViseon() const override;
    bool HasaTablor() const override;
    int GetDeviceType() const override;
    std::string GetDeviceName() const override;
    int GetSWVersion() const override;
    int ChangeTimeOut(int timeoutMs) override;

    bool SearchTRX(int& foundPort, int preferredPort, const SearchProgress& progress) override;
    bool CheckTRXConnection(int port) override;

    bool SetTableMode(std::uint8_t mode) override;
    bool ChangeHandshake(std::uint8_t handshake) override;
    bool MeasControlDownload(int code, int waitSeconds) override;
    bool ExecWhiteMeasurement() override;
    bool ExecRefMeasurement(std::uint8_t a, std::uint8_t b, bool showErrors) override;

    bool NewMeasureRequest(std::uint8_t& status, std::uint8_t& number) override;
    bool CRequest(std::uint8_t number, std::uint8_t colourSystem, float values[3],
                  std::uint8_t& flag) override;
    bool CDifRequest(std::uint8_t number, std::uint8_t formula, float values[4],
                     std::uint8_t& flag) override;
    bool IndexValueRequest(std::uint8_t number, std::uint8_t index, float values[1],
                           std::uint8_t& flag) override;
    bool DensityRequest(std::uint8_t number, float values[4], std::uint8_t& filterIndex,
                        std::uint8_t& flag) override;
    bool SpectrumRequest(std::uint8_t number, std::uint8_t part, float values[36],
                         std::uint8_t& flag) override;
    bool SeqValueRequest(std::uint8_t first, std::uint8_t second, std::uint8_t& result,
                         std::uint8_t& afterResult, std::uint16_t& word, float& value,
                         std::uint8_t& last) override;
    // The serial instruments keep their paper white themselves.
    bool IsPaperDefined() override { return true; }
    bool MeasurePaper() override { return true; }

    bool CheckSettings(TrxSet& wanted) override;
    bool ParameterDownload(int densityStandard, int whiteBase, int illuminant,
                           int observer) override;
    bool ParameterRequest(MeasurementConditions& conditions) override;
    // Has the operator put the wanted filter in, with the white measurement a Lumetta needs
    // after it; true once the instrument reports that filter.
    [[nodiscard]] bool AskForFilterChange(int wantedFilter);

private:
    // The instrument's temperature for a Dxx illuminant code, 65 for any other.
    bool SerialDxxTemperature(int illuminant, int& temperature);
    // The white measurement after a filter change on a Lumetta, with the instrument's
    // conditions as last read.
    void LumettaWhiteAfterFilterChange(int densityStandard, int whiteBase, int illuminant,
                                       int observer);

    TRXLib& library;
};
