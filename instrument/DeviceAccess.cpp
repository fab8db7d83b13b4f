// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/DeviceAccess.h"

#include "instrument/TRXLib.h"
#include "orbinterface/OrbInterface.h"

namespace {

// The conditions of the white measurement before an emission calibration.
constexpr int DinDensity = 2;
constexpr int AbsoluteWhiteBase = 1;
constexpr int D50Illuminant = 3;
constexpr int TwoDegreeObserver = 0;

} // namespace

// Both drivers are built on the same library object, so the pointer must not be null. usbInUse
// starts false, which sends operations to the serial driver until RefreshUsbState finds the USB
// instrument connected.
DeviceAccess::DeviceAccess(TRXLib* library, const std::string& programFolder)
    : serial(*library), printout(*library) {
    // The folder is handed over before Instance is first called here, and Instance is called for
    // its effect alone, since its result is dropped.
    OrbInterface::Initialize(programFolder.c_str());
    OrbInterface::Instance();
}

// The instrument library belongs to the framework and the USB singleton outlives this object.
DeviceAccess::~DeviceAccess() = default;

// Driver() and Printout() choose by this flag at every call, so a refresh between two operations
// can send the second to another driver. Call it before a sequence, not in the middle of one.
bool DeviceAccess::RefreshUsbState() {
    usbInUse = OrbInterface::Instance()->IsConnected();
    return usbInUse;
}

void DeviceAccess::CloseDevice() {
    // The close has to come before the flag is cleared: Driver() chooses by the flag, so the other
    // order would close the serial driver and leave the USB one open.
    Driver().Close();
    usbInUse = false;
}

std::string DeviceAccess::GetDeviceName(std::string& name) const {
    name = Driver().GetDeviceName();
    return name;
}

bool DeviceAccess::SearchTRX(int& foundPort, int preferredPort, const SearchProgress& progress) {
    return Driver().SearchTRX(foundPort, preferredPort, progress);
}

bool DeviceAccess::CheckTRXConnection(int port) {
    return Driver().CheckTRXConnection(port);
}

// Goes through Printout() rather than Driver(), so without USB it reaches the printout driver and
// not the serial one. While USB is in use both selectors give the USB driver.
bool DeviceAccess::ConnectDevicePrintout(int port, unsigned long baudRate, int dataBits, int parity,
                                         int stopBits) {
    return Printout().ConnectDevicePrintout(port, baudRate, dataBits, parity, stopBits);
}

int DeviceAccess::GetDevicePrintout(std::string& text) {
    return Printout().GetDevicePrintout(text);
}

bool DeviceAccess::SetTableMode(std::uint8_t mode) {
    return Driver().SetTableMode(mode);
}

bool DeviceAccess::ChangeHandshake(std::uint8_t handshake) {
    return Driver().ChangeHandshake(handshake);
}

bool DeviceAccess::MeasControlDownload(int code, int waitSeconds) {
    return Driver().MeasControlDownload(code, waitSeconds);
}

// The enumerator's value is itself the control code, so Emission is sent as code 157 with a wait
// of 0. Renumbering MeasurementMode would change what the instrument receives.
bool DeviceAccess::SetMeasurementMode(MeasurementMode mode) {
    return MeasControlDownload(static_cast<int>(mode), 0);
}

bool DeviceAccess::ExecWhiteMeasurement() {
    return Driver().ExecWhiteMeasurement();
}

bool DeviceAccess::ExecRefMeasurement(std::uint8_t a, std::uint8_t b, bool showErrors) {
    return Driver().ExecRefMeasurement(a, b, showErrors);
}

namespace {
// Table modes and the handshake setting as the table commands take them.
constexpr std::uint8_t ReflectionTable = 0;
constexpr std::uint8_t TransmissionTable = 1;
constexpr std::uint8_t HandshakeOn = 1;
// The reference slots of MeasureReference for transmission and emission.
constexpr std::uint8_t ReferenceKind = 9;
// These two go out as the second argument of ExecRefMeasurement, after ReferenceKind, so
// transmission sends the pair 9, 7 and emission 9, 8.
constexpr std::uint8_t TransmissionReference = 7;
constexpr std::uint8_t EmissionReference = 8;
// The measurement control code a densitometer takes after connecting, with its wait.
constexpr int DensitometerResultsCode = 224;
constexpr int DensitometerResultsWait = 2;
} // namespace

bool DeviceAccess::SetReflectionTableMode() {
    return SetTableMode(ReflectionTable);
}

bool DeviceAccess::EnterTransmissionMode() {
    // Each result is kept in its own variable and combined only at the end. Chaining the calls
    // with && would skip the later commands after a refusal; here a refused table mode still lets
    // the handshake and the reference go out, and the method then returns false.
    const bool table = SetTableMode(TransmissionTable);
    const bool handshake = ChangeHandshake(HandshakeOn);
    const bool reference = ExecRefMeasurement(ReferenceKind, TransmissionReference, true);
    return reference && table && handshake;
}

bool DeviceAccess::MeasureEmissionReference() {
    return ExecRefMeasurement(ReferenceKind, EmissionReference, true);
}

bool DeviceAccess::PrepareDensitometer() {
    return MeasControlDownload(DensitometerResultsCode, DensitometerResultsWait);
}

// The first step of a measuring cycle: the number it fills in is what the value requests below
// take as their first argument.
bool DeviceAccess::NewMeasureRequest(std::uint8_t& status, std::uint8_t& number) {
    return Driver().NewMeasureRequest(status, number);
}

// An array parameter is only a pointer, so the 3 is not enforced by the compiler; the caller must
// provide room for three floats. The same holds for the sizes in the requests that follow, up to
// 36 floats for a spectrum.
bool DeviceAccess::CRequest(std::uint8_t number, std::uint8_t colourSystem, float values[3],
                            std::uint8_t& flag) {
    return Driver().CRequest(number, colourSystem, values, flag);
}

bool DeviceAccess::CDifRequest(std::uint8_t number, std::uint8_t formula, float values[4],
                               std::uint8_t& flag) {
    return Driver().CDifRequest(number, formula, values, flag);
}

bool DeviceAccess::IndexValueRequest(std::uint8_t number, std::uint8_t index, float values[1],
                                     std::uint8_t& flag) {
    return Driver().IndexValueRequest(number, index, values, flag);
}

bool DeviceAccess::DensityRequest(std::uint8_t number, float values[4], std::uint8_t& filterIndex,
                                  std::uint8_t& flag) {
    return Driver().DensityRequest(number, values, filterIndex, flag);
}

bool DeviceAccess::SpectrumRequest(std::uint8_t number, std::uint8_t part, float values[36],
                                   std::uint8_t& flag) {
    return Driver().SpectrumRequest(number, part, values, flag);
}

bool DeviceAccess::SeqValueRequest(std::uint8_t first, std::uint8_t second, std::uint8_t& result,
                                   std::uint8_t& afterResult, std::uint16_t& word, float& value,
                                   std::uint8_t& last) {
    return Driver().SeqValueRequest(first, second, result, afterResult, word, value, last);
}

bool DeviceAccess::IsPaperDefined() {
    return Driver().IsPaperDefined();
}

bool DeviceAccess::MeasurePaper() {
    return Driver().MeasurePaper();
}

// The set is passed as non-const because the driver in use may change it, so callers should read
// its filter again afterwards.
bool DeviceAccess::CheckSettings(TrxSet& wanted) {
    return Driver().CheckSettings(wanted);
}

bool DeviceAccess::ParameterDownload(int densityStandard, int whiteBase, int illuminant,
                                     int observer) {
    return Driver().ParameterDownload(densityStandard, whiteBase, illuminant, observer);
}

// Sends 2, 1, 3, 0 in the parameter order of ParameterDownload, to whichever driver is in use. It
// replaces the instrument's current conditions and does not save them, so a caller that needs them
// back must read them first with ParameterRequest.
bool DeviceAccess::DownloadEmissionCalibrationConditions() {
    return ParameterDownload(DinDensity, AbsoluteWhiteBase, D50Illuminant, TwoDegreeObserver);
}

bool DeviceAccess::ParameterRequest(MeasurementConditions& conditions) {
    return Driver().ParameterRequest(conditions);
}

// These two talk to the USB instrument whichever family is in use.
bool DeviceAccess::ReadUsbConditions(int& densityStandard, int& whiteBase, int& illuminant,
                                     int& dxxTemperature, int& observer, int& filter) {
    return usb.ReadConditions(densityStandard, whiteBase, illuminant, dxxTemperature, observer,
                              filter);
}

bool DeviceAccess::SetUsbDxxTemperature(int dxxTemperature) {
    return usb.SetDxxTemperature(dxxTemperature);
}

// Addresses the serial driver directly, whatever usbInUse says. The call blocks while the operator
// is prompted, and returns false when the operator cancels or a stop is requested.
bool DeviceAccess::AskForFilterChange(int wantedFilter) {
    return serial.AskForFilterChange(wantedFilter);
}
