// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the device access layer asks of one family of instruments: the serial instrument family,
// the printout instruments or the USB instrument. An operation a family cannot perform keeps
// the default here, which returns false (or 0) at once and leaves its outputs alone.

#include <cstdint>
#include <string>

#include "color/MeasurementConditions.h"
#include "instrument/SearchProgress.h"

// Gives callers one set of calls to identify, connect, set up, trigger and read an instrument.
// Calls dispatch virtually: a derived driver overrides the operations it supports and inherits
// refusals for the rest, so a caller cannot tell a refusal from a failed exchange by the result
// alone. Readings come back through reference and array parameters, and the returned bool says
// whether the operation succeeded. The class holds no state, so a connection lives in the derived
// driver or in what it refers to.
class TrxSet;

class InstrumentDriver {
public:
    // Virtual so that deleting through a base pointer runs the derived destructor. It does not
    // call Close, so letting the instrument go stays a separate step.
    virtual ~InstrumentDriver() = default;

    // Lets the instrument go (closes the port or the USB library).
    virtual void Close() = 0;

    // The identity queries are independent flags, not one enumeration: nothing here keeps two of
    // them from being true at once, and a driver that overrides none answers no to all.
    virtual bool IsaOrbis() const { return false; }
    virtual bool IsaTRX() const { return false; }
    virtual bool IsaDensitometer() const { return false; }
    virtual bool IsaLumetta() const { return false; }
    virtual bool IsaViseon() const { return false; }
    virtual bool HasaTablor() const { return false; }
    virtual int GetDeviceType() const { return 0; }
    virtual std::string GetDeviceName() const { return {}; }
    virtual int GetSWVersion() const { return 0; }
    // Returns the previous time-out.
    virtual int ChangeTimeOut(int timeoutMs) { return 0; }

    // The attribute belongs to the declaration a call names, so a call through this base warns
    // about an ignored result, while a call through a derived class whose override lacks it does
    // not.
    [[nodiscard]] virtual bool SearchTRX(int& foundPort, int preferredPort,
                                         const SearchProgress& progress) {
        (void)progress;
        return false;
    }
    [[nodiscard]] virtual bool CheckTRXConnection(int port) { return false; }
    [[nodiscard]] virtual bool ConnectDevicePrintout(int port, unsigned long baudRate, int dataBits,
                                                     int parity, int stopBits) {
        return false;
    }
    // 0 when a whole line arrived, 1 when not; 0 with the text untouched where there is none.
    virtual int GetDevicePrintout(std::string& text) { return 0; }

    [[nodiscard]] virtual bool SetTableMode(std::uint8_t mode) { return false; }
    [[nodiscard]] virtual bool ChangeHandshake(std::uint8_t handshake) { return false; }
    [[nodiscard]] virtual bool MeasControlDownload(int code, int waitSeconds) { return false; }
    [[nodiscard]] virtual bool ExecWhiteMeasurement() { return false; }
    [[nodiscard]] virtual bool ExecRefMeasurement(std::uint8_t a, std::uint8_t b, bool showErrors) {
        return false;
    }

    [[nodiscard]] virtual bool NewMeasureRequest(std::uint8_t& status, std::uint8_t& number) {
        return false;
    }
    // An array parameter is only a pointer to the compiler: the 3 here, like the sizes in the
    // requests below, tells how much room the caller provides, and nothing checks it.
    [[nodiscard]] virtual bool CRequest(std::uint8_t number, std::uint8_t colourSystem,
                                        float values[3], std::uint8_t& flag) {
        return false;
    }
    [[nodiscard]] virtual bool CDifRequest(std::uint8_t number, std::uint8_t formula,
                                           float values[4], std::uint8_t& flag) {
        return false;
    }
    [[nodiscard]] virtual bool IndexValueRequest(std::uint8_t number, std::uint8_t index,
                                                 float values[1], std::uint8_t& flag) {
        return false;
    }
    [[nodiscard]] virtual bool DensityRequest(std::uint8_t number, float values[4],
                                              std::uint8_t& filterIndex, std::uint8_t& flag) {
        return false;
    }
    [[nodiscard]] virtual bool SpectrumRequest(std::uint8_t number, std::uint8_t part,
                                               float values[36], std::uint8_t& flag) {
        return false;
    }
    [[nodiscard]] virtual bool SeqValueRequest(std::uint8_t first, std::uint8_t second,
                                               std::uint8_t& result, std::uint8_t& afterResult,
                                               std::uint16_t& word, float& value,
                                               std::uint8_t& last) {
        return false;
    }
    // False can mean that no paper is defined or that the family has no such notion;
    // SerialFamilyDriver answers both paper calls with a constant true.
    [[nodiscard]] virtual bool IsPaperDefined() { return false; }
    [[nodiscard]] virtual bool MeasurePaper() { return false; }

    [[nodiscard]] virtual bool CheckSettings(TrxSet& wanted) { return false; }
    [[nodiscard]] virtual bool ParameterDownload(int densityStandard, int whiteBase, int illuminant,
                                                 int observer) {
        return false;
    }
    [[nodiscard]] virtual bool ParameterRequest(MeasurementConditions& conditions) { return false; }
};
