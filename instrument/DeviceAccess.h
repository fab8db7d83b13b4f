// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one object through which the program talks to its instrument. It holds one driver per
// family of instruments (the serial family, the printout instruments, the USB instrument) and
// sends each operation to the family in use: the USB instrument's while it is connected, else
// the serial family's, and the printout operations to the printout driver. What the family in
// use cannot do returns false (or 0) at once and leaves its outputs alone. Failures are reported
// by the layer that saw them: the serial protocol shows its messages, the USB library none.

#include <cstdint>
#include <string>

#include "color/MeasurementConditions.h"
#include "instrument/PrintoutDriver.h"
#include "instrument/SerialFamilyDriver.h"
#include "instrument/UsbDriver.h"

class TRXLib;
class TrxSet;

// The measuring modes that the instrument is switched to (the codes of MeasControlDownload).
enum class MeasurementMode : int {
    Reflectance = 155,
    Emission = 157,
    Absolute = 158, // photometric absolute
    Relative = 159, // photometric relative
};

class DeviceAccess {
public:
    // The library is not owned. Binds the USB instrument below programFolder, if one is there.
    DeviceAccess(TRXLib* library, const std::string& programFolder);
    ~DeviceAccess();
    DeviceAccess(const DeviceAccess&) = delete;
    DeviceAccess& operator=(const DeviceAccess&) = delete;

    // Takes the USB instrument as the connected one when it reports itself connected.
    [[nodiscard]] bool RefreshUsbState();
    void CloseDevice();

    bool IsaOrbis() const { return Driver().IsaOrbis(); }
    bool IsaTRX() const { return Driver().IsaTRX(); }
    bool IsaDensitometer() const { return Driver().IsaDensitometer(); }
    bool IsaLumetta() const { return Driver().IsaLumetta(); }
    bool IsaViseon() const { return Driver().IsaViseon(); }
    bool HasaTablor() const { return Driver().HasaTablor(); }
    int GetDeviceType() const { return Driver().GetDeviceType(); }
    // Sets name and returns it.
    std::string GetDeviceName(std::string& name) const;
    int GetSWVersion() const { return Driver().GetSWVersion(); }
    // Returns the previous time-out.
    int ChangeTimeOut(int timeoutMs) { return Driver().ChangeTimeOut(timeoutMs); }

    // Port searching and the printout link serve the serial device classes only; the USB
    // instrument is connected by RefreshUsbState and let go by CloseDevice.
    // progress is told each port (0 for COM1) before the search tries it.
    [[nodiscard]] bool SearchTRX(int& foundPort, int preferredPort,
                                 const SearchProgress& progress = {});
    [[nodiscard]] bool CheckTRXConnection(int port);
    [[nodiscard]] bool ConnectDevicePrintout(int port, unsigned long baudRate, int dataBits,
                                             int parity, int stopBits);
    // 0 with the next piece of the printout to type (a whole line, a long line's part that ends
    // between tokens, or what came before the instrument fell silent), 1 and text empty while a
    // line is still arriving.
    [[nodiscard]] int GetDevicePrintout(std::string& text);

    [[nodiscard]] bool SetTableMode(std::uint8_t mode);
    [[nodiscard]] bool ChangeHandshake(std::uint8_t handshake);
    [[nodiscard]] bool MeasControlDownload(int code, int waitSeconds);
    // MeasControlDownload of the mode's code without a wait.
    [[nodiscard]] bool SetMeasurementMode(MeasurementMode mode);
    [[nodiscard]] bool ExecWhiteMeasurement();
    [[nodiscard]] bool ExecRefMeasurement(std::uint8_t a, std::uint8_t b, bool showErrors);

    // The operations of the measurement modes, in the order the instrument needs them.
    // Reflection: the scanning table back in reflection mode (one without a table refuses).
    [[nodiscard]] bool SetReflectionTableMode();
    // Transmission: the table in transmission mode, the handshake on and the transmission
    // reference measured; true when all three were accepted (each is sent whatever the others
    // gave).
    [[nodiscard]] bool EnterTransmissionMode();
    // The reference of the emission mode, taken on the white standard; its failure is reported.
    [[nodiscard]] bool MeasureEmissionReference();
    // What a densitometer is told once after it connected, so that its results reach the cycle.
    [[nodiscard]] bool PrepareDensitometer();

    // The number is passed back unchanged to the value requests of the same cycle.
    [[nodiscard]] bool NewMeasureRequest(std::uint8_t& status, std::uint8_t& number);
    [[nodiscard]] bool CRequest(std::uint8_t number, std::uint8_t colourSystem, float values[3],
                                std::uint8_t& flag);
    [[nodiscard]] bool CDifRequest(std::uint8_t number, std::uint8_t formula, float values[4],
                                   std::uint8_t& flag);
    [[nodiscard]] bool IndexValueRequest(std::uint8_t number, std::uint8_t index, float values[1],
                                         std::uint8_t& flag);
    [[nodiscard]] bool DensityRequest(std::uint8_t number, float values[4],
                                      std::uint8_t& filterIndex, std::uint8_t& flag);
    [[nodiscard]] bool SpectrumRequest(std::uint8_t number, std::uint8_t part, float values[36],
                                       std::uint8_t& flag);
    [[nodiscard]] bool SeqValueRequest(std::uint8_t first, std::uint8_t second,
                                       std::uint8_t& result, std::uint8_t& afterResult,
                                       std::uint16_t& word, float& value, std::uint8_t& last);
    [[nodiscard]] bool IsPaperDefined();
    [[nodiscard]] bool MeasurePaper();

    // Brings the instrument's measurement conditions in line with the operator's, asking before
    // it overwrites them (ConditionCheck.cpp). For the USB instrument the set's filter follows
    // the instrument's, in memory only.
    [[nodiscard]] bool CheckSettings(TrxSet& wanted);
    [[nodiscard]] bool ParameterDownload(int densityStandard, int whiteBase, int illuminant,
                                         int observer);
    // ParameterDownload of the conditions that the white measurement before an emission
    // calibration takes: DIN density, absolute white base, D50, 2 degree observer.
    [[nodiscard]] bool DownloadEmissionCalibrationConditions();
    // Fills conditions only on success.
    [[nodiscard]] bool ParameterRequest(MeasurementConditions& conditions);
    // The USB instrument's conditions as program codes; untouched on failure.
    [[nodiscard]] bool ReadUsbConditions(int& densityStandard, int& whiteBase, int& illuminant,
                                         int& dxxTemperature, int& observer, int& filter);
    [[nodiscard]] bool SetUsbDxxTemperature(int dxxTemperature);
    // Has the operator put the wanted filter into a serial instrument, with the white
    // measurement a Lumetta needs after it; true once the instrument reports that filter.
    [[nodiscard]] bool AskForFilterChange(int wantedFilter);

private:
    InstrumentDriver& Driver() { return usbInUse ? static_cast<InstrumentDriver&>(usb) : serial; }
    const InstrumentDriver& Driver() const {
        return usbInUse ? static_cast<const InstrumentDriver&>(usb) : serial;
    }
    InstrumentDriver& Printout() {
        return usbInUse ? static_cast<InstrumentDriver&>(usb) : printout;
    }

    SerialFamilyDriver serial;
    PrintoutDriver printout;
    UsbDriver usb;
    bool usbInUse = false;
};
