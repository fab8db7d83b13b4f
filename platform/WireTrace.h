// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hex dump of instrument traffic behind the logging category "tarvolin.wire", off unless
// switched on (QT_LOGGING_RULES="tarvolin.wire.debug=true"). A developer's aid, not a log file.

#include <cstddef>

bool WireTraceEnabled();
// direction is a short tag such as "sent" or "received".
void TraceWire(const char* direction, const void* data, std::size_t length);
