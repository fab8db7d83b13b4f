// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spectral grid and the spectrum value type with its cached sum.

#include <cstdint>

// 36 samples at 380, 390, ..., 730 nm.
constexpr int SpectrumSize = 36;
constexpr int SpectrumFirstNm = 380;
constexpr int SpectrumStepNm = 10;

constexpr int SpectrumWavelength(int index) {
    return SpectrumFirstNm + SpectrumStepNm * index;
}

// Vector operations on n floats, accumulated in single precision in grid order.
void CopyVector(const float* from, float* to, int n);
void MultiplyVectors(const float* a, const float* b, float* product, int n);
float DotProduct(const float* a, const float* b, int n);

class Spectrum {
public:
    Spectrum();
    // Copies 36 values.
    explicit Spectrum(const float* values);

    // Sets all 36 values.
    void Fill(float value);
    void Set(int index, float value);
    float operator[](int index) const { return values[index]; }
    const float* Values() const { return values; }
    // Writing through this pointer must be followed by Invalidate.
    float* MutableValues() { return values; }
    void Invalidate() { sumValid = 0; }

    // The sum of the 36 values, recomputed first when a value changed.
    float GetSum() const;

private:
    mutable std::uint8_t sumValid;
    mutable float sum;
    float values[SpectrumSize];
};
