#include "instrument/DeviceAccess.h"

#include "instrument/TRXLib.h"
#include "orbinterface/OrbInterface.h"

namespace {

// What the USB instrument reports of itself; it has no name, version or class of its own.
constexpr int UsbDeviceType = 0x4;
constexpr const char* UsbDeviceName = "orbis";
// The USB instrument keeps one measurement; the number only has to be passed back.
constexpr std::uint8_t UsbMeasurementNumber = 9;

OrbInterface& Orb() {
    return *OrbInterface::Instance();
}

} // namespace

DeviceAccess::DeviceAccess(TRXLib* library, const std::string& programFolder) : library(library) {
    OrbInterface::Initialize(programFolder.c_str());
    OrbInterface::Instance();
}

// The instrument library belongs to the framework and the USB singleton outlives this object.
DeviceAccess::~DeviceAccess() = default;

bool DeviceAccess::RefreshUsbState() {
    usbInUse = Orb().IsConnected();
    return usbInUse;
}

void DeviceAccess::CloseDevice() {
    if (usbInUse) {
        OrbInterface::Close();
        usbInUse = false;
    } else {
        library->ClosePort();
    }
}

bool DeviceAccess::IsaTRX() const {
    return !usbInUse && library->IsaTRX();
}
bool DeviceAccess::IsaDensitometer() const {
    return !usbInUse && library->IsaDensitometer();
}
bool DeviceAccess::IsaLumetta() const {
    return !usbInUse && library->IsaLumetta();
}
bool DeviceAccess::IsaViseon() const {
    return !usbInUse && library->IsaViseon();
}
bool DeviceAccess::HasaTablor() const {
    return !usbInUse && library->TablePresent();
}

int DeviceAccess::GetDeviceType() const {
    return usbInUse ? UsbDeviceType : library->DeviceTypeCode();
}

std::string DeviceAccess::GetDeviceName(std::string& name) const {
    name = usbInUse ? UsbDeviceName : library->DeviceName();
    return name;
}

int DeviceAccess::GetSWVersion() const {
    return usbInUse ? 0 : library->SoftwareVersion();
}

int DeviceAccess::ChangeTimeOut(int timeoutMs) {
    return usbInUse ? 0 : library->SetReplyTimeout(timeoutMs);
}

// Port searching and the printout link serve the serial device classes only; the USB
// instrument is connected by RefreshUsbState and let go by CloseDevice.
bool DeviceAccess::SearchTRX(int& foundPort, int preferredPort) {
    return !usbInUse && library->SearchPorts(preferredPort, foundPort);
}

bool DeviceAccess::CheckTRXConnection(int port) {
    return !usbInUse && library->CheckPort(port);
}

bool DeviceAccess::ConnectDevicePrintout(int port, unsigned long baudRate, int dataBits, int parity,
                                         int stopBits) {
    return !usbInUse && library->ConnectPrintout(port, baudRate, dataBits, parity, stopBits);
}

int DeviceAccess::GetDevicePrintout(std::string& text) {
    return usbInUse ? 0 : library->ReadPrintoutLine(text);
}

bool DeviceAccess::SetTableMode(std::uint8_t mode) {
    return !usbInUse && library->SetTableMode(mode);
}

bool DeviceAccess::ChangeHandshake(std::uint8_t handshake) {
    return !usbInUse && library->ChangeHandshake(handshake);
}

bool DeviceAccess::MeasControlDownload(int code, int waitSeconds) {
    if (!usbInUse)
        return library->MeasurementControl(code, waitSeconds);
    switch (code) {
    case 155:
        return Orb().SetReflectance();
    case 157:
        return Orb().SetEmission();
    case 158:
        return Orb().SetAbsolute();
    case 159:
        return Orb().SetRelative();
    default:
        return false;
    }
}

bool DeviceAccess::ExecWhiteMeasurement() {
    return usbInUse ? Orb().DoCalibrate() : library->MeasureWhite();
}

bool DeviceAccess::ExecRefMeasurement(std::uint8_t a, std::uint8_t b, bool showErrors) {
    return usbInUse ? Orb().DoCalibrate() : library->MeasureReference(a, b, showErrors);
}

bool DeviceAccess::NewMeasureRequest(std::uint8_t& status, std::uint8_t& number) {
    if (!usbInUse)
        return library->PollNewMeasurement(status, number);
    if (!Orb().IsConnected())
        return false;
    if (Orb().NewMeasureValuesAvailable()) {
        status = 1;
        number = UsbMeasurementNumber;
    } else {
        status = 0;
    }
    return true;
}

bool DeviceAccess::CRequest(std::uint8_t number, std::uint8_t colourSystem, float values[3],
                            std::uint8_t& flag) {
    if (!usbInUse)
        return library->RequestColour(number, colourSystem, values, flag);
    flag = 0;
    return Orb().GetColorVector(colourSystem, values);
}

bool DeviceAccess::CDifRequest(std::uint8_t number, std::uint8_t formula, float values[4],
                               std::uint8_t& flag) {
    return !usbInUse && library->RequestColourDifference(number, formula, values, flag);
}

bool DeviceAccess::IndexValueRequest(std::uint8_t number, std::uint8_t index, float values[1],
                                     std::uint8_t& flag) {
    return !usbInUse && library->RequestIndexValue(number, index, values, flag);
}

bool DeviceAccess::DensityRequest(std::uint8_t number, float values[4], std::uint8_t& filterIndex,
                                  std::uint8_t& flag) {
    if (!usbInUse)
        return library->RequestDensity(number, values, filterIndex, flag);
    flag = 0;
    unsigned long filter = filterIndex;
    if (!Orb().GetDensity(values, filter))
        return false;
    filterIndex = static_cast<std::uint8_t>(filter);
    return true;
}

bool DeviceAccess::SpectrumRequest(std::uint8_t number, std::uint8_t part, float values[36],
                                   std::uint8_t& flag) {
    if (!usbInUse)
        return library->RequestSpectrum(number, part, values, flag);
    flag = 0;
    // The USB instrument has only the measured curve.
    return part == 0 && Orb().GetSpectrum(values);
}

bool DeviceAccess::SeqValueRequest(std::uint8_t first, std::uint8_t second, std::uint8_t& result,
                                   std::uint8_t& afterResult, std::uint16_t& word, float& value,
                                   std::uint8_t& last) {
    return !usbInUse &&
           library->RequestSequenceValue(first, second, result, afterResult, word, value, last);
}

// The serial instruments keep their paper white themselves.
bool DeviceAccess::IsPaperDefined() {
    return !usbInUse || Orb().IsPaperDefined();
}
bool DeviceAccess::MeasurePaper() {
    return !usbInUse || Orb().MeasurePaper();
}
