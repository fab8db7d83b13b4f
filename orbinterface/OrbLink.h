// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The binding of one USB instrument through the component library. Built by the OrbInterface
// singleton; every operation after binding ends with false on any error of the library.

#include "ktimanager/Containers.h"
#include "ktimanager/InstrumentInterfaces.h"
#include "ktimanager/Measurement.h"
#include "ktimanager/SmartPointer.h"
#include "ktimanager/String.h"

class OrbInterfaceString;

class OrbLink {
public:
    static constexpr const char* PluginPath = "/plugins/Orb.DLL";

    // Loads the plug-in below baseFolder and binds the instrument; without plug-in or instrument
    // every reference stays null.
    explicit OrbLink(const kti::String& baseFolder);
    ~OrbLink();
    OrbLink(const OrbLink&) = delete;
    OrbLink& operator=(const OrbLink&) = delete;

    bool IsConnected();
    bool NewMeasureValuesAvailable();
    bool DoCalibrate();
    bool GetSpectrum(float* values);
    bool GetMeasureConditions(OrbInterfaceString& conditions);
    bool SetMeasureConditions(const OrbInterfaceString& conditions);
    bool HasReflectance() const { return !reflectance.IsNull(); }
    bool HasEmission() const { return !emission.IsNull(); }
    bool SetReflectance();
    bool SetEmission();
    bool GetColorVector(unsigned long code, float* values);
    bool GetDensity(float* values, unsigned long& filter);
    bool MeasurePaper();
    bool IsPaperDefined() const { return paperDefined; }

private:
    void LoadPlugin(const kti::String& baseFolder);
    void Bind();
    kti::SmartPointer<kti::KTISpecPhotoMeter> Spectral() const;
    kti::SmartPointer<kti::KTITristPhotoMeter> Tristimulus() const;

    kti::SmartPointer<kti::KTIInstrument> instrument;
    kti::SmartPointer<kti::Vector<kti::String>> instrumentList;
    kti::SmartPointer<kti::KTISpecPhotoMeterReflectance> reflectance;
    kti::SmartPointer<kti::KTIInstrumentButtons> buttons;
    kti::SmartPointer<kti::KTISpecPhotoMeterEmission> emission;
    kti::SmartPointer<kti::KTITristPhotoMeterReflectance> tristReflectance;
    kti::SmartPointer<kti::KTITristPhotoMeterEmission> tristEmission;
    kti::SmartPointer<kti::KTIDensityReflectance> density;
    kti::SmartPointer<kti::List<kti::String>> buttonList;
    kti::SmartPointer<kti::KTIInstrumentInfo> info;
    bool newValues = false;
    bool reflectanceMode = true;
    kti::KTSpectrum paper;
    bool paperDefined = false;
};
