// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measurement values as the component library passes them between an instrument and its user.

#include "ktimanager/Containers.h"
#include "ktimanager/String.h"

#include <cstddef>
#include <map>

namespace kti {

// A spectrum on the instrument's wavelength grid; an empty spectrum holds no measurement.
class KTSpectrum {
public:
    KTSpectrum() = default;
    KTSpectrum(const float* values, std::size_t count);
    explicit KTSpectrum(const Vector<float>& values) : values(values) {}

    bool IsValid() const { return !values.IsEmpty(); }
    const Vector<float>& GetValues() const { return values; }

private:
    Vector<float> values;
};

// Key/value conditions of a measurement; a key is a namespace and a name joined by a dot.
class KTMeasureConditions {
public:
    // The value of key, empty when the key was never set.
    String GetMeasureCondition(const String& key) const;
    void SetMeasureCondition(const String& key, const String& value);

private:
    std::map<String, String> values;
};

// The components of a colour in the colour space its conditions name.
class KTColorVector {
public:
    KTColorVector() = default;
    explicit KTColorVector(const Vector<float>& components) : components(components) {}

    std::size_t GetSize() const { return components.GetSize(); }
    float GetComponent(std::size_t index) const { return components.At(index); }

private:
    Vector<float> components;
};

} // namespace kti
