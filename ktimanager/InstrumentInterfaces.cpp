// SPDX-License-Identifier: GPL-3.0-or-later
#include "ktimanager/InstrumentInterfaces.h"

// Out-of-line destructors give each interface a single type identity in this library, which the
// conversions between plug-in and user rely on.
namespace kti {

KTIInstrument::~KTIInstrument() = default;
KTIConditioned::~KTIConditioned() = default;
KTISpecPhotoMeter::~KTISpecPhotoMeter() = default;
KTISpecPhotoMeterReflectance::~KTISpecPhotoMeterReflectance() = default;
KTISpecPhotoMeterEmission::~KTISpecPhotoMeterEmission() = default;
KTITristPhotoMeter::~KTITristPhotoMeter() = default;
KTITristPhotoMeterReflectance::~KTITristPhotoMeterReflectance() = default;
KTITristPhotoMeterEmission::~KTITristPhotoMeterEmission() = default;
KTIDensityReflectance::~KTIDensityReflectance() = default;
KTIInstrumentButtons::~KTIInstrumentButtons() = default;
KTIInstrumentInfo::~KTIInstrumentInfo() = default;

} // namespace kti
