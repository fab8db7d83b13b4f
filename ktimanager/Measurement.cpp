// SPDX-License-Identifier: GPL-3.0-or-later
#include "ktimanager/Measurement.h"

namespace kti {

KTSpectrum::KTSpectrum(const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        this->values.Append(values[i]);
}

String KTMeasureConditions::GetMeasureCondition(const String& key) const {
    auto found = values.find(key);
    return found == values.end() ? String() : found->second;
}

void KTMeasureConditions::SetMeasureCondition(const String& key, const String& value) {
    // An empty value is stored like any other, so the key stays present, though
    // GetMeasureCondition answers with the same empty text as for an unset key.
    values.insert_or_assign(key, value);
}

} // namespace kti
