// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logo picture and how a logo window sizes itself to it.

#include "platform/Misc.h"
#include "platform/WindowBase.h"

// "logo.bmp" of the program's pictures; empty (and said on standard error) when missing.
Bitmap LoadLogoPicture();

// Makes the window's inner area exactly the bitmap's size and moves the (larger) picture
// control so that the bitmap, drawn centred in it, fills that area. A window without a
// picture keeps its size.
void FitToPicture(Window& window, Window& pictureControl, const Bitmap& bitmap);
