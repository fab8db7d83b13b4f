#include "ktimanager/Component.h"

namespace kti {

Component::~Component() = default;

} // namespace kti
