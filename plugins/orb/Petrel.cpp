// SPDX-License-Identifier: GPL-3.0-or-later
// The component "Petrel": a simulated USB spectrophotometer and the interfaces it offers. Every
// interface object shares the one PetrelDevice of its instrument.

#include "color/Illuminant.h"
#include "ktimanager/InstrumentInterfaces.h"
#include "ktimanager/Plugin.h"
#include "plugins/orb/ColorValues.h"
#include "plugins/orb/PetrelDevice.h"

#include <memory>

namespace petrel {
namespace {

using DevicePointer = std::shared_ptr<PetrelDevice>;

// An empty vector becomes an empty spectrum without an exception, unlike the colour and density
// paths, which go through Measured first.
kti::KTSpectrum SpectrumOf(const std::vector<float>& values) {
    kti::Vector<float> copy;
    for (float value : values)
        copy.Append(value);
    return kti::KTSpectrum(copy);
}

// Hands back the very reference it was given, so the result is valid only as long as the argument
// lives.
const std::vector<float>& Measured(const std::vector<float>& values) {
    if (values.empty())
        throw kti::Exception("No measurement");
    return values;
}

// The conditions of one side of the instrument, read and applied as a whole.
template <class Interface> class Conditioned : public Interface {
public:
    // The member pointer picks which of the device's condition sets this object works on. Objects
    // with the same side share one set: conditions set through SpectralReflectance also apply to
    // TristimulusReflectance.
    Conditioned(DevicePointer device, kti::KTMeasureConditions PetrelDevice::*side)
        : device(std::move(device)), side(side) {}
    kti::KTMeasureConditions GetMeasureConditions() override { return (*device).*side; }
    void SetMeasureConditions(const kti::KTMeasureConditions& conditions) override {
        (*device).*side = conditions;
    }

protected:
    // Refers to the device's live conditions, whereas GetMeasureConditions hands out a copy.
    const kti::KTMeasureConditions& Conditions() const { return (*device).*side; }
    DevicePointer device;

private:
    kti::KTMeasureConditions PetrelDevice::*side;
};

// Starts the measurement whose result the other reflectance interfaces use: TristimulusReflectance
// and Density define no Measure and read the device's last reflectance, so this one has to measure
// first.
class SpectralReflectance : public Conditioned<kti::KTISpecPhotoMeterReflectance> {
public:
    explicit SpectralReflectance(DevicePointer device)
        : Conditioned(std::move(device), &PetrelDevice::reflectanceConditions) {}
    void Measure() override { device->MeasureReflectance(); }
    void Calibrate() override { device->Calibrate(); }
    kti::KTSpectrum GetSpectrum() override { return SpectrumOf(device->LastReflectance()); }
};

// Keeps its conditions apart from those of reflectance, but Calibrate is the same device call as
// in SpectralReflectance.
class SpectralEmission : public Conditioned<kti::KTISpecPhotoMeterEmission> {
public:
    explicit SpectralEmission(DevicePointer device)
        : Conditioned(std::move(device), &PetrelDevice::emissionConditions) {}
    void Measure() override { device->MeasureEmission(); }
    void Calibrate() override { device->Calibrate(); }
    kti::KTSpectrum GetSpectrum() override { return SpectrumOf(device->LastEmission()); }
};

kti::KTColorVector VectorOf(const std::vector<float>& components) {
    kti::Vector<float> vector;
    for (float component : components)
        vector.Append(component);
    return kti::KTColorVector(vector);
}

class TristimulusReflectance : public Conditioned<kti::KTITristPhotoMeterReflectance> {
public:
    explicit TristimulusReflectance(DevicePointer device)
        : Conditioned(std::move(device), &PetrelDevice::reflectanceConditions) {}
    kti::KTColorVector GetColorVector() override {
        // Computed anew on every call, so changed conditions take effect on the last measurement
        // without measuring again.
        return VectorOf(ColorVectorOf(Measured(device->LastReflectance()), Conditions()));
    }
};

// Emission colours are those of the light itself, seen against daylight D65 as its white.
class TristimulusEmission : public Conditioned<kti::KTITristPhotoMeterEmission> {
public:
    explicit TristimulusEmission(DevicePointer device)
        : Conditioned(std::move(device), &PetrelDevice::emissionConditions) {}
    kti::KTColorVector GetColorVector() override {
        const std::vector<float>& emission = Measured(device->LastEmission());
        const IlluminantSpectrum daylight(IlluminantD65, 65);
        std::vector<float> relative;
        // The weighting table multiplies by the illuminant's power, so dividing by it first leaves
        // the light's own spectrum weighted by the observer alone. A light equal to this daylight
        // becomes 1 at every wavelength and comes out as the white, Y = 100.
        for (std::size_t i = 0; i < emission.size(); ++i)
            relative.push_back(emission[i] / daylight.Power()[static_cast<int>(i)]);
        kti::KTMeasureConditions conditions = Conditions();
        // Has to name the illuminant divided out above, or the two would not cancel. The change is
        // made on a copy, so the user's own setting stays as it was.
        conditions.SetMeasureCondition("Colorimetric.Illumination", "D65");
        return VectorOf(ColorVectorOf(relative, conditions));
    }
};

// Measures nothing itself: density and spectrum both come from the device's last reflectance,
// under a condition set separate from that of the colour interfaces.
class Density : public Conditioned<kti::KTIDensityReflectance> {
public:
    explicit Density(DevicePointer device)
        : Conditioned(std::move(device), &PetrelDevice::densityConditions) {}
    void SetPaper(const kti::KTSpectrum& paper) override {
        std::vector<float> values;
        for (std::size_t i = 0; i < paper.GetValues().GetSize(); ++i)
            values.push_back(paper.GetValues()[i]);
        // Kept in the device rather than here, so every Density object of the instrument sees the
        // new paper. The length is not checked until DensityOf needs the paper as its white.
        device->paper = values;
    }
    float GetDensity() override {
        return DensityOf(Measured(device->LastReflectance()), device->paper, Conditions());
    }
    kti::KTSpectrum GetSpectrum() override { return SpectrumOf(device->LastReflectance()); }
};

const char* const MeasurementKey = "MeasurementKey";

class Buttons : public kti::KTIInstrumentButtons {
public:
    explicit Buttons(DevicePointer device) : device(std::move(device)) {}
    kti::SmartPointer<kti::List<kti::String>> GetButtonList() override {
        return kti::MakeSmartPointer<kti::List<kti::String>>(
            std::initializer_list<kti::String>{MeasurementKey});
    }
    kti::Map<kti::String, kti::Anything> GetEvents(const kti::List<kti::String>& buttons) override {
        kti::Map<kti::String, kti::Anything> events;
        // An empty list asks for all buttons.
        bool asked = buttons.IsEmpty();
        for (auto button = buttons.Begin(); button.IsValid(); ++button)
            asked = asked || button.Current() == MeasurementKey;
        // The order of the test matters: the device is asked for a key press only when the
        // measurement key is wanted, so a query for other buttons does not take it.
        if (asked && device->TakeKeyPress())
            events.Insert(MeasurementKey, kti::Anything(1L));
        return events;
    }

private:
    DevicePointer device;
};

class Info : public kti::KTIInstrumentInfo {
public:
    explicit Info(DevicePointer device) : device(std::move(device)) {}
    kti::String GetProperty(const kti::String& name) override {
        if (name == "Connection")
            return device->IsAttached() ? "Connected" : "Disconnected";
        if (name == "Name")
            return "Petrel";
        if (name == "Calibration")
            return device->IsCalibrated() ? "Calibrated" : "NotCalibrated";
        // An unknown property gives an empty string, not an exception.
        return kti::String();
    }

private:
    DevicePointer device;
};

// Owns the link between the interfaces: each one receives the same device pointer, which keeps the
// device alive even after the Instrument itself is gone.
class Instrument : public kti::KTIInstrument {
public:
    Instrument() : device(std::make_shared<PetrelDevice>(Setup::FromEnvironment())) {}

    kti::SmartPointer<kti::Vector<kti::String>> GetList() override {
        auto list = kti::MakeSmartPointer<kti::Vector<kti::String>>();
        // Lists the names exactly as the setup has them, without checking that GetInterface can
        // create each one.
        for (const std::string& name : device->GetSetup().interfaces)
            list->Append(name);
        return list;
    }

    // Returns null both for a name the setup leaves out, even if a class for it exists below, and
    // for a listed name that matches no class. Each successful call creates a new object; what it
    // measures or sets lives in the shared device.
    kti::SmartPointer<kti::Component> GetInterface(const kti::String& name) override {
        if (!device->GetSetup().interfaces.count(name.StdString()))
            return nullptr;
        using namespace kti::InterfaceName;
        if (name == SpecPhotoMeterReflectance)
            return kti::MakeSmartPointer<SpectralReflectance>(device);
        if (name == SpecPhotoMeterEmission)
            return kti::MakeSmartPointer<SpectralEmission>(device);
        if (name == TristPhotoMeterReflectance)
            return kti::MakeSmartPointer<TristimulusReflectance>(device);
        if (name == TristPhotoMeterEmission)
            return kti::MakeSmartPointer<TristimulusEmission>(device);
        if (name == DensityReflectance)
            return kti::MakeSmartPointer<Density>(device);
        if (name == InstrumentButtons)
            return kti::MakeSmartPointer<Buttons>(device);
        if (name == InstrumentInfo)
            return kti::MakeSmartPointer<Info>(device);
        return nullptr;
    }

private:
    DevicePointer device;
};

} // namespace
} // namespace petrel

// C linkage keeps the function's name unmangled, so it can be looked up as a plain symbol. Each
// call of the registered function builds a new Instrument with its own device, so two instruments
// share neither conditions nor measurements.
extern "C" void KTIRegisterComponents(kti::NamingService& naming) {
    naming.Register("Petrel", [] {
        return kti::SmartPointer<kti::Component>(kti::MakeSmartPointer<petrel::Instrument>());
    });
}
