// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a plug-in library of the component library exports: one C function that registers its
// components with the naming service. The service calls it once, right after loading the library.

#include "ktimanager/NamingService.h"

#define KTI_PLUGIN_ENTRY_NAME "KTIRegisterComponents"

extern "C" __attribute__((visibility("default"))) void
KTIRegisterComponents(kti::NamingService& naming);
