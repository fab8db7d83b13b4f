// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exported surface of the OrbInterface library, through which the program drives the USB
// instrument. Every member operation reports success as a bool and lets no exception out; the
// library shows no messages.

#define ORBINTERFACE_EXPORT __attribute__((visibility("default")))

// A fixed-capacity list of NUL-terminated texts that owns copies of them; it carries the six
// measurement-condition texts across the library boundary.
class ORBINTERFACE_EXPORT OrbInterfaceString {
public:
    explicit OrbInterfaceString(const int& capacity = 20);
    OrbInterfaceString(const OrbInterfaceString& other);
    OrbInterfaceString& operator=(const OrbInterfaceString& other);
    ~OrbInterfaceString();

    // Appends a copy of text and returns the new count; a full list stays unchanged and the
    // count is returned.
    unsigned long AddString(const char* text);
    // Replaces entry index with a copy of text and returns the bytes stored (length plus one);
    // 0 and no change when index is not below the count.
    int ReplaceString(unsigned long index, const char* text);
    // The entry, or null when index is not below the count.
    const char* operator[](unsigned long index) const;
    int GetCount() const { return count; }

private:
    void CopyFrom(const OrbInterfaceString& other);
    void Free();

    int count;
    int capacity;
    char** items;
};

// The process-wide link to the USB instrument. Call Initialize with the program folder, then
// Instance and the member operations; Close releases the instrument.
class ORBINTERFACE_EXPORT OrbInterface {
public:
    // Stores folder (unless null) as the folder the plug-in is found below; rebinds the
    // instrument at once when the singleton exists.
    static void Initialize(const char* folder);
    // The singleton, created (and the instrument bound) on the first call after start or Close.
    static OrbInterface* Instance();
    static void Close();
    // The plug-in's file below the folder given to Initialize ("/plugins/Orb.DLL"); without it
    // no USB instrument can be bound, which the caller may tell the operator.
    static const char* PluginPath();

    ~OrbInterface();

    bool IsConnected();
    bool DoCalibrate();
    // Blocks 50 ms, then polls the measurement key; a press triggers a measurement.
    bool NewMeasureValuesAvailable();
    // 36 values, 380 to 730 nm in 10 nm steps.
    bool GetSpectrum(float* values);
    // Appends filter, white base, illuminant, Dxx temperature, observer, density standard.
    bool GetMeasureConditions(OrbInterfaceString& conditions);
    bool SetMeasureConditions(const OrbInterfaceString& conditions);
    bool HasReflectance();
    bool HasEmission();
    bool SetReflectance();
    bool SetEmission();
    bool SetAbsolute();
    bool SetRelative();
    // Three components in the colour system of code (0 xyY, 1 Lab, 2 LCh, 3 Luv, 4 XYZ,
    // 5 RxRyRz, 6 Hunter Lab, 11 LABmg, 12 LCHmg, 13 LChuv, 99 RGB).
    bool GetColorVector(const unsigned long& code, float* values);
    // Black, cyan, magenta and yellow densities, and the filter the automatic selection picks
    // (0 black, 1 cyan, 2 magenta, 3 yellow, 5 automatic).
    bool GetDensity(float* values, unsigned long& filter);
    bool MeasurePaper();
    bool IsPaperDefined();

private:
    OrbInterface();
    OrbInterface(const OrbInterface&) = delete;
    OrbInterface& operator=(const OrbInterface&) = delete;

    static OrbInterface* pmInstance;
};
