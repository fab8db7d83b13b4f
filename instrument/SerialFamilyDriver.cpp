// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/SerialFamilyDriver.h"

#include "instrument/TRXLib.h"

// Carries out the interface's operations on one TRXLib object, so all calls share that library's
// port and its settings. The methods here add no check, retry or conversion, and hand back the
// library's own result, except that Close drops it. The driver keeps nothing between calls: type,
// name and version are asked of the library each time.
void SerialFamilyDriver::Close() {
    // Closing always succeeds.
    (void)library.ClosePort();
}

bool SerialFamilyDriver::IsaTRX() const {
    return library.IsaTRX();
}
bool SerialFamilyDriver::IsaDensitometer() const {
    return library.IsaDensitometer();
}
bool SerialFamilyDriver::IsaLumetta() const {
    return library.IsaLumetta();
}
bool SerialFamilyDriver::IsaViseon() const {
    return library.IsaViseon();
}
// Asks for the presence of the table and not for the model, so it is a separate question from
// IsaLumetta.
bool SerialFamilyDriver::HasaTablor() const {
    return library.TablePresent();
}
int SerialFamilyDriver::GetDeviceType() const {
    return library.DeviceTypeCode();
}
std::string SerialFamilyDriver::GetDeviceName() const {
    return library.DeviceName();
}
int SerialFamilyDriver::GetSWVersion() const {
    return library.SoftwareVersion();
}
// The new value stays with the library after this call, so a caller that wants it for one
// operation keeps the returned time-out and sets it again afterwards.
int SerialFamilyDriver::ChangeTimeOut(int timeoutMs) {
    return library.SetReplyTimeout(timeoutMs);
}

// The library takes the preferred port first and the found port second, the reverse of this
// interface. Both are int variables, so a swap is easy to miss.
bool SerialFamilyDriver::SearchTRX(int& foundPort, int preferredPort,
                                   const SearchProgress& progress) {
    return library.SearchPorts(preferredPort, foundPort, progress);
}
bool SerialFamilyDriver::CheckTRXConnection(int port) {
    return library.CheckPort(port);
}

bool SerialFamilyDriver::SetTableMode(std::uint8_t mode) {
    return library.SetTableMode(mode);
}
bool SerialFamilyDriver::ChangeHandshake(std::uint8_t handshake) {
    return library.ChangeHandshake(handshake);
}
bool SerialFamilyDriver::MeasControlDownload(int code, int waitSeconds) {
    return library.MeasurementControl(code, waitSeconds);
}
bool SerialFamilyDriver::ExecWhiteMeasurement() {
    return library.MeasureWhite();
}
bool SerialFamilyDriver::ExecRefMeasurement(std::uint8_t a, std::uint8_t b, bool showErrors) {
    return library.MeasureReference(a, b, showErrors);
}

bool SerialFamilyDriver::NewMeasureRequest(std::uint8_t& status, std::uint8_t& number) {
    return library.PollNewMeasurement(status, number);
}
// The array goes on as a bare pointer, so the library works on the caller's own floats; here and
// in the requests below, the caller must provide the full declared size.
bool SerialFamilyDriver::CRequest(std::uint8_t number, std::uint8_t colourSystem, float values[3],
                                  std::uint8_t& flag) {
    return library.RequestColour(number, colourSystem, values, flag);
}
bool SerialFamilyDriver::CDifRequest(std::uint8_t number, std::uint8_t formula, float values[4],
                                     std::uint8_t& flag) {
    return library.RequestColourDifference(number, formula, values, flag);
}
// A single value still travels as an array of one, so a caller with a plain float passes its
// address.
bool SerialFamilyDriver::IndexValueRequest(std::uint8_t number, std::uint8_t index, float values[1],
                                           std::uint8_t& flag) {
    return library.RequestIndexValue(number, index, values, flag);
}
bool SerialFamilyDriver::DensityRequest(std::uint8_t number, float values[4],
                                        std::uint8_t& filterIndex, std::uint8_t& flag) {
    return library.RequestDensity(number, values, filterIndex, flag);
}
bool SerialFamilyDriver::SpectrumRequest(std::uint8_t number, std::uint8_t part, float values[36],
                                         std::uint8_t& flag) {
    return library.RequestSpectrum(number, part, values, flag);
}
// Several neighbouring parameters have the same type, first and second as well as result and
// afterResult, so the compiler would not notice a changed order.
bool SerialFamilyDriver::SeqValueRequest(std::uint8_t first, std::uint8_t second,
                                         std::uint8_t& result, std::uint8_t& afterResult,
                                         std::uint16_t& word, float& value, std::uint8_t& last) {
    return library.RequestSequenceValue(first, second, result, afterResult, word, value, last);
}
