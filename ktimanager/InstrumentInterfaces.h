// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The instrument component and the interfaces it may offer. An instrument plug-in implements
// them; a user resolves the instrument by name and asks it for each interface by the names below.

#include "ktimanager/Component.h"
#include "ktimanager/Containers.h"
#include "ktimanager/Measurement.h"
#include "ktimanager/SmartPointer.h"
#include "ktimanager/String.h"

namespace kti {

namespace InterfaceName {
inline constexpr const char* SpecPhotoMeterReflectance = "SpecPhotoMeterReflectance_V1";
inline constexpr const char* InstrumentButtons = "InstrumentButtons_V1";
inline constexpr const char* SpecPhotoMeterEmission = "SpecPhotoMeterEmission_V1";
inline constexpr const char* TristPhotoMeterReflectance = "TristPhotoMeterReflectance_V1";
inline constexpr const char* TristPhotoMeterEmission = "TristPhotoMeterEmission_V1";
inline constexpr const char* DensityReflectance = "DensityReflectance_V1";
inline constexpr const char* InstrumentInfo = "InstrumentInfo_V1";
} // namespace InterfaceName

class KTIInstrument : public Component {
public:
    ~KTIInstrument() override;
    // The names of the interfaces the instrument offers.
    virtual SmartPointer<Vector<String>> GetList() = 0;
    // The interface of that name, null when the instrument does not offer it.
    virtual SmartPointer<Component> GetInterface(const String& name) = 0;
};

// An interface whose work depends on measurement conditions.
class KTIConditioned : public Component {
public:
    ~KTIConditioned() override;
    virtual KTMeasureConditions GetMeasureConditions() = 0;
    // Applies a whole set of conditions, as obtained from GetMeasureConditions and changed.
    virtual void SetMeasureConditions(const KTMeasureConditions& conditions) = 0;
};

class KTISpecPhotoMeter : public KTIConditioned {
public:
    ~KTISpecPhotoMeter() override;
    virtual void Measure() = 0;
    virtual void Calibrate() = 0;
    // The spectrum of the last measurement; invalid before the first.
    virtual KTSpectrum GetSpectrum() = 0;
};

class KTISpecPhotoMeterReflectance : public KTISpecPhotoMeter {
public:
    ~KTISpecPhotoMeterReflectance() override;
};

class KTISpecPhotoMeterEmission : public KTISpecPhotoMeter {
public:
    ~KTISpecPhotoMeterEmission() override;
};

class KTITristPhotoMeter : public KTIConditioned {
public:
    ~KTITristPhotoMeter() override;
    // The last measurement in the colour space named by "ColorSpaceDescription.Type".
    virtual KTColorVector GetColorVector() = 0;
};

class KTITristPhotoMeterReflectance : public KTITristPhotoMeter {
public:
    ~KTITristPhotoMeterReflectance() override;
};

class KTITristPhotoMeterEmission : public KTITristPhotoMeter {
public:
    ~KTITristPhotoMeterEmission() override;
};

class KTIDensityReflectance : public KTIConditioned {
public:
    ~KTIDensityReflectance() override;
    // The paper white that densities relative to paper refer to.
    virtual void SetPaper(const KTSpectrum& paper) = 0;
    // The density of the last measurement for "Colorimetric.DensityFilterMode".
    virtual float GetDensity() = 0;
    virtual KTSpectrum GetSpectrum() = 0;
};

class KTIInstrumentButtons : public Component {
public:
    ~KTIInstrumentButtons() override;
    // The names of the instrument's keys.
    virtual SmartPointer<List<String>> GetButtonList() = 0;
    // The keys among buttons (every key when buttons is empty) pressed since the last query.
    virtual Map<String, Anything> GetEvents(const List<String>& buttons) = 0;
};

class KTIInstrumentInfo : public Component {
public:
    ~KTIInstrumentInfo() override;
    // The value of a property such as "Connection"; empty for a property the instrument lacks.
    virtual String GetProperty(const String& name) = 0;
};

} // namespace kti
