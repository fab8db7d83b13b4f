#pragma once
// The one object through which the program talks to its instrument, whether that is a serial
// instrument of the family (through TRXLib) or the USB instrument (through OrbInterface).
// Every operation dispatches on whether the USB instrument is in use; what the connected kind
// cannot do returns false (or 0) at once and leaves its outputs alone. Failures are reported by
// the layer that saw them: the serial protocol shows its messages, the USB library none.

#include <cstdint>
#include <string>

#include "color/MeasurementConditions.h"

class TRXLib;
class TrxSet;

class DeviceAccess {
public:
    // The library is not owned. Binds the USB instrument below programFolder, if one is there.
    DeviceAccess(TRXLib* library, const std::string& programFolder);
    ~DeviceAccess();
    DeviceAccess(const DeviceAccess&) = delete;
    DeviceAccess& operator=(const DeviceAccess&) = delete;

    // Takes the USB instrument as the connected one when it reports itself connected.
    bool RefreshUsbState();
    void CloseDevice();

    bool IsaOrbis() const { return usbInUse; }
    bool IsaTRX() const;
    bool IsaDensitometer() const;
    bool IsaLumetta() const;
    bool IsaViseon() const;
    bool HasaTablor() const;
    int GetDeviceType() const;
    // Sets name and returns it.
    std::string GetDeviceName(std::string& name) const;
    int GetSWVersion() const;
    // Returns the previous time-out.
    int ChangeTimeOut(int timeoutMs);

    bool SearchTRX(int& foundPort, int preferredPort);
    bool CheckTRXConnection(int port);
    bool ConnectDevicePrintout(int port, unsigned long baudRate, int dataBits, int parity,
                               int stopBits);
    // 0 with the next piece of the printout to type (a whole line, a long line's part that ends
    // between tokens, or what came before the instrument fell silent), 1 and text empty while a
    // line is still arriving.
    int GetDevicePrintout(std::string& text);

    bool SetTableMode(std::uint8_t mode);
    bool ChangeHandshake(std::uint8_t handshake);
    bool MeasControlDownload(int code, int waitSeconds);
    bool ExecWhiteMeasurement();
    bool ExecRefMeasurement(std::uint8_t a, std::uint8_t b, bool showErrors);

    // The number is passed back unchanged to the value requests of the same cycle.
    bool NewMeasureRequest(std::uint8_t& status, std::uint8_t& number);
    bool CRequest(std::uint8_t number, std::uint8_t colourSystem, float values[3],
                  std::uint8_t& flag);
    bool CDifRequest(std::uint8_t number, std::uint8_t formula, float values[4],
                     std::uint8_t& flag);
    bool IndexValueRequest(std::uint8_t number, std::uint8_t index, float values[1],
                           std::uint8_t& flag);
    bool DensityRequest(std::uint8_t number, float values[4], std::uint8_t& filterIndex,
                        std::uint8_t& flag);
    bool SpectrumRequest(std::uint8_t number, std::uint8_t part, float values[36],
                         std::uint8_t& flag);
    bool SeqValueRequest(std::uint8_t first, std::uint8_t second, std::uint8_t& result,
                         std::uint8_t& afterResult, std::uint16_t& word, float& value,
                         std::uint8_t& last);
    bool IsPaperDefined();
    bool MeasurePaper();

    // Brings the instrument's measurement conditions in line with the operator's, asking before
    // it overwrites them (ConditionCheck.cpp). For the USB instrument the set's filter follows
    // the instrument's, in memory only.
    bool CheckSettings(TrxSet& wanted);
    bool ParameterDownload(int densityStandard, int whiteBase, int illuminant, int observer);
    // Fills conditions only on success.
    bool ParameterRequest(MeasurementConditions& conditions);
    // The USB instrument's conditions as program codes; untouched on failure.
    bool ReadUsbConditions(int& densityStandard, int& whiteBase, int& illuminant,
                           int& dxxTemperature, int& observer, int& filter);
    bool SetUsbDxxTemperature(int dxxTemperature);
    // Has the operator put the wanted filter into a serial instrument, with the white
    // measurement a Lumetta needs after it; true once the instrument reports that filter.
    bool AskForFilterChange(int wantedFilter);

private:
    bool CheckUsbSettings(TrxSet& wanted);
    bool CheckSerialSettings(TrxSet& wanted);
    // The serial instrument's temperature for a Dxx illuminant code, 65 for any other.
    bool SerialDxxTemperature(int illuminant, int& temperature);
    // The white measurement after a filter change on a Lumetta, with the instrument's
    // conditions as last read.
    void LumettaWhiteAfterFilterChange(int densityStandard, int whiteBase, int illuminant,
                                       int observer);

    TRXLib* library;
    bool usbInUse = false;
};
