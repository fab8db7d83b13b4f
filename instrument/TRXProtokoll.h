// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of the serial instruments as typed operations, the identification of the
// connected instrument, the scanning table, and the instrument side's error messages.

#include <cstdint>
#include <functional>
#include <string>

#include "instrument/DeviceClass.h"
#include "instrument/TRXDevice.h"

class TRXProtokoll : public TRXDevice {
public:
    static constexpr int NameLength = 18;

    explicit TRXProtokoll(bool debugReport);

    void Identify() override;

    [[nodiscard]] bool RequestDensity(std::uint8_t number, float densities[4], std::uint8_t& index,
                                      std::uint8_t& flag);
    [[nodiscard]] bool RequestSpectrum(std::uint8_t number, std::uint8_t part, float values[36],
                                       std::uint8_t& flag);
    [[nodiscard]] bool RequestColour(std::uint8_t number, std::uint8_t system, float values[3],
                                     std::uint8_t& flag);
    [[nodiscard]] bool RequestColourDifference(std::uint8_t number, std::uint8_t formula,
                                               float values[4], std::uint8_t& flag);
    [[nodiscard]] bool RequestIndexValue(std::uint8_t number, std::uint8_t index, float values[1],
                                         std::uint8_t& flag);
    [[nodiscard]] bool RequestSequenceValue(std::uint8_t first, std::uint8_t second,
                                            std::uint8_t& result, std::uint8_t& afterResult,
                                            std::uint16_t& word, float& value, std::uint8_t& last);
    [[nodiscard]] bool PollNewMeasurement(std::uint8_t& status, std::uint8_t& number);
    // Density standard, white base, illuminant, observer, filter.
    [[nodiscard]] bool RequestParameters(int& densityStandard, int& whiteBase, int& illuminant,
                                         int& observer, int& filter);
    [[nodiscard]] bool RequestExtendedInfo(std::uint8_t info[6]);
    [[nodiscard]] bool RequestDxxTemperature(std::uint8_t slot, std::uint16_t& temperature);
    [[nodiscard]] bool SetDxxTemperature(std::uint8_t slot, std::uint16_t temperature);
    [[nodiscard]] bool DownloadParameters(std::uint8_t densityStandard, std::uint8_t whiteBase,
                                          std::uint8_t illuminant, std::uint8_t observer);
    [[nodiscard]] bool RequestMode(std::uint8_t code, std::uint8_t& mode);
    [[nodiscard]] bool MeasureWhite();
    [[nodiscard]] bool MeasureReference(std::uint8_t a, std::uint8_t b, bool showErrors);
    [[nodiscard]] bool MeasurementControl(int code, int waitSeconds);
    [[nodiscard]] bool SetInterfaceMode(std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                        int waitSeconds);
    [[nodiscard]] bool RequestDeviceInfo();
    [[nodiscard]] bool SetFilter(std::uint8_t filter);
    bool SetReportSwitch(bool on);

    // Scanning table, answered through the instrument.
    [[nodiscard]] bool TableCommand00(std::uint8_t b, std::uint16_t w1, std::uint16_t w2);
    [[nodiscard]] bool TableCommand03();
    [[nodiscard]] bool TableCommand04();
    [[nodiscard]] bool TableCommand05(std::uint8_t b, std::uint16_t& w1, std::uint16_t& w2,
                                      std::uint8_t& last);
    [[nodiscard]] bool TableCommand06(std::uint8_t b);
    [[nodiscard]] bool ChangeHandshake(std::uint8_t b);
    [[nodiscard]] bool SetTableMode(std::uint8_t b);

    int SoftwareVersion() const { return static_cast<std::int16_t>(deviceInfo[1]); }
    std::string DeviceName() const;
    // The class byte of the device information (InstrumentClass).
    int DeviceClass() const { return deviceClass; }
    int DeviceTypeCode() const;
    bool IsaTRX() const { return deviceClass == InstrumentClass::Trx; }
    bool IsaDensitometer() const { return deviceClass == InstrumentClass::Densitometer; }
    bool IsaLumetta() const { return deviceClass == InstrumentClass::Lumetta; }
    bool IsaViseon() const { return deviceClass == InstrumentClass::Viseon; }

    int ErrorCode() const { return errorCode; }
    void SetErrorCode(int code) { errorCode = code; }
    std::uint16_t ErrorWord() const { return errorWord; }

    // Why the last command with retries failed, as its final attempt saw it; None after one
    // that succeeded.
    // Endless: the line kept sending beyond the reception's bound.
    enum class ExchangeFault { None, NotSent, NoReply, Unreadable, ErrorWord, Endless };
    ExchangeFault LastExchangeFault() const { return exchangeFault; }

    // Shows the message for the pending error code and clears it; always false.
    bool ShowErrorMessage();
    // The raw command and reply, shown only with the debug report; always false.
    bool FailureReport();

    // The bit-rate code of a rate for MeasurementControl; 0 for a rate without one.
    static int BitRateCode(unsigned long baudRate);
    static unsigned long CodeBitRate(int code);

protected:
    // One exchange with retries: build the command, send it, receive, decode. Runs the failure
    // report when the attempts are used up.
    [[nodiscard]] bool Exchange(const std::function<void()>& build,
                                const std::function<bool()>& decode);
    // The error word of a reply, which must be 0.
    [[nodiscard]] bool ExpectErrorWord();
    void BeginTableCommand(std::uint8_t subCode);
    // A scanning-table command with the status reply "D1", "80", status 0; a time-out of 0
    // keeps the current one.
    [[nodiscard]] bool TableExchange(std::uint8_t subCode, const std::function<void()>& params,
                                     int timeoutMs, bool reportErrors);
    // Sends a command whose answer is the instrument switching its line; no reply is read.
    [[nodiscard]] bool SendWithoutReply(const std::function<void()>& build);
    int RaiseTimeout(int atLeastMs);
    // Colour, difference, index and spectral values share one reply layout: the code, both
    // parameters echoed, the values, a flag byte and the error word.
    [[nodiscard]] bool RequestValues(std::uint8_t command, std::uint8_t replyCode,
                                     std::uint8_t number, std::uint8_t second, float* out,
                                     int count, std::uint8_t& flag);
    // Stores the 18 name bytes of the device information in the program's character set.
    void StoreDeviceName(const char* name);

    bool debugReport;
    char deviceName[NameLength + 1] = {};
    std::uint16_t deviceInfo[7] = {};
    int deviceClass = InstrumentClass::Unidentified;
    std::uint16_t furtherInfo[3] = {};
    int errorCode = 0;
    std::uint16_t errorWord = 0;
    ExchangeFault exchangeFault = ExchangeFault::None;

private:
    // The Lumetta and the instrument handled like it: longer names, interface mode 5.
    bool LumettaLike() const {
        return deviceClass == InstrumentClass::Lumetta ||
               deviceClass == InstrumentClass::LumettaLike;
    }
    [[nodiscard]] bool StatusCommand(std::uint8_t code, const std::function<void()>& params,
                                     int timeoutMs, std::initializer_list<int> accepted,
                                     bool showErrors);
    // Identification started by a reset of the interface mode must not reset it again.
    bool inInterfaceModeLink = false;
};
