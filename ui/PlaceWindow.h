// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Positions a dialog before it is shown: centred on a reference window, centred on the screen
// or cascaded from the reference, and never beyond the screen's right or bottom edge.

#include "platform/Geometry.h"

class Window;

namespace PlaceFlags {
constexpr int CentreOnReference = 1;
constexpr int CentreOnScreen = 2;
constexpr int Cascade = 4;
} // namespace PlaceFlags

// A null window, or a null reference that a flag needs, is reported as an internal error.
void PlaceWindow(Window* reference, Window* window, int flags);

// The rule itself. reference is null when there is none; position is the window's current one.
Point PlacedPosition(const Point* referencePosition, Size referenceSize, Point position,
                     Size window, Size screen, int flags);
