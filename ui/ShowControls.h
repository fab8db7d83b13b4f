// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Laying out a dialog's controls: one control at its place, shown; a group shown or hidden
// together.

#include <initializer_list>

#include "platform/WindowBase.h"

void ShowAt(Window& control, int x, int y, int width, int height);
void ShowControls(std::initializer_list<Window*> controls, bool show);
