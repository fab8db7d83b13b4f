// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbinterface/OrbLink.h"

#include "ktimanager/File.h"
#include "ktimanager/NamingService.h"
#include "orbinterface/Conditions.h"
#include "orbinterface/OrbInterface.h"

#include <chrono>
#include <thread>

namespace {

// Binds one instrument through the naming service and offers its measurements as calls that return
// true or false. The constructor loads the plug-in before Bind resolves the instrument and asks it
// for its interfaces, which are then kept until destruction. The flag reflectanceMode selects,
// through Spectral and Tristimulus, which of the paired interfaces an operation talks to; density
// work uses its own interface in either mode. The paper spectrum is the other shared state: Bind
// presets it, MeasurePaper replaces it and GetDensity hands it to the instrument.
const char* const InstrumentName = "Petrel";
const char* const MeasurementKey = "MeasurementKey";
// Number of floats GetSpectrum writes, so the caller's array must hold at least 36.
constexpr int SpectrumSize = 36;

template <class T>
kti::SmartPointer<T> QueryInterface(kti::KTIInstrument& instrument, const char* name) {
    return kti::InterfaceCast<T>(instrument.GetInterface(name));
}

} // namespace

OrbLink::OrbLink(const kti::String& baseFolder) {
    // Must come before Bind, which can resolve the instrument only once the library that provides
    // it is loaded.
    LoadPlugin(baseFolder);
    // A failure while binding leaves the link with whatever it bound so far; the operations
    // then fail one by one instead of the caller of Instance seeing an error.
    try {
        Bind();
    } catch (...) {
    }
}

// Release in reverse order of the fields, the instrument last.
OrbLink::~OrbLink() {
    // The paper is held by value and has no Release, so assigning an empty spectrum drops its
    // content while the interfaces are still held.
    paper = kti::KTSpectrum();
    info.Release();
    buttonList.Release();
    density.Release();
    tristEmission.Release();
    tristReflectance.Release();
    emission.Release();
    buttons.Release();
    reflectance.Release();
    instrumentList.Release();
    instrument.Release();
}

void OrbLink::LoadPlugin(const kti::String& baseFolder) {
    try {
        // PluginPath starts with a slash, so baseFolder comes without one at its end: "/opt/app"
        // gives "/opt/app/plugins/Orb.DLL".
        kti::SmartPointer<kti::File> file = kti::File::NewInstance(baseFolder + PluginPath);
        if (file->Exists())
            kti::NamingService::Instance().LoadAdditionalPluginLibrary(file);
    } catch (...) {
        // No usable plug-in: the instrument simply stays unresolved.
    }
}

void OrbLink::Bind() {
    kti::SmartPointer<kti::Component> component;
    kti::NamingService::Instance().Resolve(InstrumentName, component);
    instrument = kti::InterfaceCast<kti::KTIInstrument>(component);
    // Every query below dereferences the instrument, so without one Bind stops here and leaves the
    // other references null.
    if (instrument.IsNull())
        return;

    using namespace kti;
    instrumentList = instrument->GetList();
    reflectance = QueryInterface<KTISpecPhotoMeterReflectance>(
        *instrument, InterfaceName::SpecPhotoMeterReflectance);
    buttons = QueryInterface<KTIInstrumentButtons>(*instrument, InterfaceName::InstrumentButtons);
    emission = QueryInterface<KTISpecPhotoMeterEmission>(*instrument,
                                                         InterfaceName::SpecPhotoMeterEmission);
    tristReflectance = QueryInterface<KTITristPhotoMeterReflectance>(
        *instrument, InterfaceName::TristPhotoMeterReflectance);
    tristEmission = QueryInterface<KTITristPhotoMeterEmission>(
        *instrument, InterfaceName::TristPhotoMeterEmission);
    density = QueryInterface<KTIDensityReflectance>(*instrument, InterfaceName::DensityReflectance);
    if (!buttons.IsNull())
        buttonList = buttons->GetButtonList();
    info = QueryInterface<KTIInstrumentInfo>(*instrument, InterfaceName::InstrumentInfo);
    // Until MeasurePaper succeeds, densities refer to an ideal white with 1.0 in all 36 bands.
    // This preset does not set paperDefined, so IsPaperDefined still reports false.
    if (!density.IsNull()) {
        float white[SpectrumSize];
        for (float& value : white)
            value = 1.0f;
        paper = KTSpectrum(white, SpectrumSize);
    }
}

// Reads the mode flag at each call, so a mode switch takes effect with the next operation. The
// result is null when that side was not bound.
kti::SmartPointer<kti::KTISpecPhotoMeter> OrbLink::Spectral() const {
    if (reflectanceMode)
        return reflectance;
    return emission;
}

kti::SmartPointer<kti::KTITristPhotoMeter> OrbLink::Tristimulus() const {
    if (reflectanceMode)
        return tristReflectance;
    return tristEmission;
}

bool OrbLink::IsConnected() {
    try {
        return info->GetProperty("Connection") == "Connected";
    } catch (...) {
        return false;
    }
}

bool OrbLink::NewMeasureValuesAvailable() {
    try {
        // Slows down a caller that polls in a loop; the calling thread is blocked for these 50 ms
        // each time.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const kti::Map<kti::String, kti::Anything> events =
            buttons->GetEvents(kti::List<kti::String>());
        newValues = events.Contains(MeasurementKey);
        // The button event only announces a request. The measurement is taken here, with the
        // interface of the current mode, so that GetSpectrum can fetch its result afterwards. If
        // Measure throws, the call reports no new values.
        if (newValues)
            Spectral()->Measure();
        return newValues;
    } catch (...) {
        newValues = false;
        return false;
    }
}

bool OrbLink::DoCalibrate() {
    try {
        Spectral()->Calibrate();
        return true;
    } catch (...) {
        return false;
    }
}

// Fetches the spectrum of the current mode without starting a measurement. The content of values
// counts only when the result is true.
bool OrbLink::GetSpectrum(float* values) {
    try {
        const kti::KTSpectrum spectrum = Spectral()->GetSpectrum();
        if (!spectrum.IsValid())
            return false;
        const kti::Vector<float>& measured = spectrum.GetValues();
        for (int i = 0; i < SpectrumSize; ++i)
            values[i] = measured.At(i);
        return true;
    } catch (...) {
        return false;
    }
}

bool OrbLink::GetMeasureConditions(OrbInterfaceString& conditions) {
    try {
        AppendConditions(Spectral()->GetMeasureConditions(), conditions);
        return true;
    } catch (...) {
        return false;
    }
}

bool OrbLink::SetMeasureConditions(const OrbInterfaceString& conditions) {
    try {
        // One pointer serves both the read and the write back, so the changed conditions return to
        // the interface they came from.
        kti::SmartPointer<kti::KTISpecPhotoMeter> spectral = Spectral();
        kti::KTMeasureConditions measureConditions = spectral->GetMeasureConditions();
        ApplyConditions(conditions, measureConditions);
        spectral->SetMeasureConditions(measureConditions);
        return true;
    } catch (...) {
        return false;
    }
}

// Without a reflectance interface the mode flag alone is no usable reflectance mode, so that
// case reports false like every other operation of an unbound instrument.
bool OrbLink::SetReflectance() {
    if (!reflectance.IsNull())
        reflectanceMode = true;
    return reflectanceMode && !reflectance.IsNull();
}

// Without an emission interface the mode stays as it was. No second null check is needed as in
// SetReflectance: the flag starts as true and turns false only here, when emission is bound.
bool OrbLink::SetEmission() {
    if (!emission.IsNull())
        reflectanceMode = false;
    return !reflectanceMode;
}

bool OrbLink::GetColorVector(unsigned long code, float* values) {
    try {
        kti::SmartPointer<kti::KTITristPhotoMeter> tristimulus = Tristimulus();
        kti::KTMeasureConditions conditions = tristimulus->GetMeasureConditions();
        // The colour space has to be set before the vector is read. It is not restored afterwards,
        // so it stays in the conditions of this interface.
        conditions.SetMeasureCondition(ConditionKey::ColorSpaceType, ColorSpaceOfCode(code));
        tristimulus->SetMeasureConditions(conditions);
        const kti::KTColorVector vector = tristimulus->GetColorVector();
        // Read all three before writing any, so a short vector leaves the caller's array alone.
        const float components[3] = {vector.GetComponent(0), vector.GetComponent(1),
                                     vector.GetComponent(2)};
        for (int i = 0; i < 3; ++i)
            values[i] = components[i];
        return true;
    } catch (...) {
        return false;
    }
}

// Takes five readings: one for each of the four entries of DensityFilters, stored in values in
// that order, and one with the filter mode "Auto". The array therefore needs room for four floats.
// The filter code is 0 whenever the call fails.
bool OrbLink::GetDensity(float* values, unsigned long& filter) {
    filter = 0;
    try {
        // Handed over at each call, so a paper measured since the last one takes effect.
        density->SetPaper(paper);
        kti::KTMeasureConditions conditions = density->GetMeasureConditions();
        // White base and density standard always come from the reflectance side, whatever the
        // current mode: densities exist only in reflectance.
        const kti::KTMeasureConditions reflectanceConditions = reflectance->GetMeasureConditions();
        for (const char* key : {ConditionKey::WhiteBase, ConditionKey::DensityStandard})
            conditions.SetMeasureCondition(key, reflectanceConditions.GetMeasureCondition(key));

        for (int i = 0; i < 4; ++i) {
            conditions.SetMeasureCondition(ConditionKey::DensityFilterMode, DensityFilters[i]);
            // The conditions must reach the instrument before each GetDensity, or the reading
            // would still belong to the previous filter.
            density->SetMeasureConditions(conditions);
            values[i] = density->GetDensity();
        }
        // Done last, so a successful call leaves the density interface in "Auto". AutomaticFilter
        // gets this reading together with the four fixed ones to tell which filter it corresponds
        // to.
        conditions.SetMeasureCondition(ConditionKey::DensityFilterMode, "Auto");
        density->SetMeasureConditions(conditions);
        const float automatic = density->GetDensity();

        filter = DensityFilterCode(AutomaticFilter(values, automatic));
        return true;
    } catch (...) {
        filter = 0;
        return false;
    }
}

// Takes the spectrum that the density interface holds and starts no measurement itself. An invalid
// spectrum or an error keeps the former paper and paperDefined unchanged.
bool OrbLink::MeasurePaper() {
    try {
        const kti::KTSpectrum spectrum = density->GetSpectrum();
        if (!spectrum.IsValid())
            return false;
        paper = spectrum;
        paperDefined = true;
        return true;
    } catch (...) {
        return false;
    }
}
