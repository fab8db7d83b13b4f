// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/UsbDriver.h"

#include "color/TrxSet.h"
#include "instrument/UsbConditions.h"
#include "orbinterface/OrbInterface.h"

namespace {

// What the USB instrument reports of itself.
constexpr int UsbDeviceType = 0x4;
constexpr const char* UsbDeviceName = "orbis";
// The USB instrument keeps one measurement; the number only has to be passed back.
constexpr std::uint8_t UsbMeasurementNumber = 9;
constexpr int UsbListCapacity = 20;

// The measurement-control codes the instrument understands.
constexpr int ReflectanceControl = 155;
constexpr int EmissionControl = 157;
constexpr int AbsoluteControl = 158;
constexpr int RelativeControl = 159;

// The instance is fetched anew for each call, so the driver keeps no reference to it that could
// outlast Close.
OrbInterface& Orb() {
    return *OrbInterface::Instance();
}

} // namespace

void UsbDriver::Close() {
    OrbInterface::Close();
}

int UsbDriver::GetDeviceType() const {
    return UsbDeviceType;
}

std::string UsbDriver::GetDeviceName() const {
    return UsbDeviceName;
}

// Maps four control codes onto library calls. Any other code returns false without reaching the
// instrument, and waitSeconds has no effect here.
bool UsbDriver::MeasControlDownload(int code, int waitSeconds) {
    switch (code) {
    case ReflectanceControl:
        return Orb().SetReflectance();
    case EmissionControl:
        return Orb().SetEmission();
    case AbsoluteControl:
        return Orb().SetAbsolute();
    case RelativeControl:
        return Orb().SetRelative();
    default:
        return false;
    }
}

bool UsbDriver::ExecWhiteMeasurement() {
    return Orb().DoCalibrate();
}

// Runs the same calibration as the white measurement; the three parameters do not influence it.
bool UsbDriver::ExecRefMeasurement(std::uint8_t a, std::uint8_t b, bool showErrors) {
    return Orb().DoCalibrate();
}

// False means that the instrument is not connected. True with status 0 means connected but nothing
// new, and number then keeps the caller's value.
bool UsbDriver::NewMeasureRequest(std::uint8_t& status, std::uint8_t& number) {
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

// The measurement number is not looked at, since there is just one measurement to read. The flag
// is set to 0 before the library call, so it is 0 on failure too.
bool UsbDriver::CRequest(std::uint8_t number, std::uint8_t colourSystem, float values[3],
                         std::uint8_t& flag) {
    flag = 0;
    return Orb().GetColorVector(colourSystem, values);
}

// filterIndex works both ways: its value goes to the library, and what the library leaves in the
// variable comes back. The detour through a local of the library's wider type also keeps the
// caller's index unchanged on failure.
bool UsbDriver::DensityRequest(std::uint8_t number, float values[4], std::uint8_t& filterIndex,
                               std::uint8_t& flag) {
    flag = 0;
    unsigned long filter = filterIndex;
    if (!Orb().GetDensity(values, filter))
        return false;
    filterIndex = static_cast<std::uint8_t>(filter);
    return true;
}

// A part other than 0 gives false before the library is called, leaving values untouched.
bool UsbDriver::SpectrumRequest(std::uint8_t number, std::uint8_t part, float values[36],
                                std::uint8_t& flag) {
    flag = 0;
    // The USB instrument has only the measured curve.
    return part == 0 && Orb().GetSpectrum(values);
}

bool UsbDriver::IsPaperDefined() {
    return Orb().IsPaperDefined();
}

bool UsbDriver::MeasurePaper() {
    return Orb().MeasurePaper();
}

// The one place where the reported list is turned into codes for this class; ParameterRequest and
// CheckSettings both build on it.
bool UsbDriver::ReadConditions(int& densityStandard, int& whiteBase, int& illuminant,
                               int& dxxTemperature, int& observer, int& filter) {
    OrbInterfaceString list(UsbListCapacity);
    if (!Orb().GetMeasureConditions(list))
        return false;
    const MeasurementConditions read = ConditionsFromUsbList(list);
    densityStandard = read.densityStandard;
    whiteBase = read.whiteBase;
    illuminant = read.illuminant;
    dxxTemperature = read.dxxTemperature;
    observer = read.observer;
    filter = read.filter;
    return true;
}

// Reads the current list, replaces illuminant and temperature (entries 2 and 3) and writes the
// whole list back, so filter, white base, observer and density standard return as the instrument
// reported them.
bool UsbDriver::SetDxxTemperature(int dxxTemperature) {
    OrbInterfaceString list(UsbListCapacity);
    if (!Orb().GetMeasureConditions(list))
        return false;
    list.ReplaceString(2, "Dxx");
    list.ReplaceString(3, std::to_string(dxxTemperature).c_str());
    return Orb().SetMeasureConditions(list);
}

// There is no temperature parameter: for codes 16 to 23 the one the instrument reports now is read
// and sent again. A new temperature therefore has to be set with SetDxxTemperature beforehand.
// Other illuminants need no read and send an empty temperature.
bool UsbDriver::ParameterDownload(int densityStandard, int whiteBase, int illuminant,
                                  int observer) {
    std::string temperature;
    if (IsDxxIlluminant(illuminant)) {
        OrbInterfaceString reported(UsbListCapacity);
        if (!Orb().GetMeasureConditions(reported))
            return false;
        temperature = UsbTemperatureEntry(reported);
    }
    OrbInterfaceString list(UsbListCapacity);
    AppendUsbConditions(densityStandard, whiteBase, illuminant, observer, temperature, list);
    return Orb().SetMeasureConditions(list);
}

bool UsbDriver::ParameterRequest(MeasurementConditions& conditions) {
    int standard, base, light, temperature, observer, filter;
    if (!ReadConditions(standard, base, light, temperature, observer, filter))
        return false;
    // The constructor takes the filter first and the density standard last, not the order in which
    // ReadConditions delivers them. All are integers, so a swap would compile unnoticed.
    conditions = MeasurementConditions(filter, base, light, static_cast<std::int16_t>(temperature),
                                       observer, standard);
    return true;
}

// Brings instrument and wanted set into line: the set takes over the filter, the instrument takes
// over white base, illuminant and observer. True means that they already agreed or that the
// download succeeded.
bool UsbDriver::CheckSettings(TrxSet& wanted) {
    const int wantedBase = wanted.GetWhiteBase();
    const int wantedLight = wanted.GetIllumination();
    const int wantedTemperature = wanted.GetDxxTempNr();
    const int wantedObserver = wanted.GetObserver();
    const int wantedFilter = wanted.GetFilter();

    int standard, base, light, temperature, observer, filter;
    if (!ReadConditions(standard, base, light, temperature, observer, filter))
        return false;

    // The conditions are fetched, changed in one field and stored, which keeps the others. This
    // comes before the comparison, so the set has the new filter even if a later download fails.
    if (wantedFilter != filter) {
        MeasurementConditions conditions;
        wanted.GetConditions(conditions);
        conditions.filter = filter;
        wanted.SetConditions(conditions);
    }

    const bool differs = base != wantedBase ||
                         !SameIlluminant(light, temperature, wantedLight, wantedTemperature) ||
                         observer != wantedObserver;
    if (!differs)
        return true;
    // ParameterDownload sends back the temperature it finds in the instrument, so the wanted one
    // must be there first. With 50 wanted and 65 reported, the download alone would write 65
    // again. Codes 17 to 23 skip this step and keep the reported temperature.
    if (wantedLight == DxxIlluminantCode && !SetDxxTemperature(wantedTemperature))
        return false;
    // Passes on the density standard just read, so the instrument's own stays in force; a
    // different one in the wanted set is neither compared nor sent.
    return ParameterDownload(standard, wantedBase, wantedLight, wantedObserver);
}
