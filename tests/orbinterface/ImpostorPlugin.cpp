// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in whose "Petrel" is a plain component, not an instrument.
#include "ktimanager/Plugin.h"

namespace {
class NotAnInstrument : public kti::Component {};
} // namespace

extern "C" void KTIRegisterComponents(kti::NamingService& naming) {
    naming.Register("Petrel", [] {
        return kti::SmartPointer<kti::Component>(kti::MakeSmartPointer<NotAnInstrument>());
    });
}
