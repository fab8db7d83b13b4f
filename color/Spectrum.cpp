// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/Spectrum.h"

// Provides the vector arithmetic for spectra and a Spectrum that caches the sum of its samples.
// Changing a value marks the sum as stale, and GetSum adds the samples up again when it is next
// needed.
void CopyVector(const float* from, float* to, int n) {
    for (int i = 0; i < n; ++i)
        to[i] = from[i];
}

void MultiplyVectors(const float* a, const float* b, float* product, int n) {
    for (int i = 0; i < n; ++i)
        product[i] = a[i] * b[i];
}

float DotProduct(const float* a, const float* b, int n) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

// All samples are zero, so the sum of 0 is already valid.
Spectrum::Spectrum() : sumValid(1), sum(0.0f), values{} {}

Spectrum::Spectrum(const float* from) : sumValid(0), sum(0.0f) {
    CopyVector(from, values, SpectrumSize);
    GetSum();
}

void Spectrum::Fill(float value) {
    for (float& v : values)
        v = value;
    sumValid = 0;
    GetSum();
}

// Leaves the sum to the next GetSum, so setting many samples costs one summation. The index must
// lie within the grid; it is not checked.
void Spectrum::Set(int index, float value) {
    values[index] = value;
    sumValid = 0;
}

float Spectrum::GetSum() const {
    if (!sumValid) {
        // Single precision in grid order: the white points of the colour names depend on it.
        float total = 0.0f;
        for (float v : values)
            total += v;
        sum = total;
        sumValid = 1;
    }
    return sum;
}
