// SPDX-License-Identifier: GPL-3.0-or-later
#include "ktimanager/Component.h"

namespace kti {

Component::~Component() = default;

} // namespace kti
