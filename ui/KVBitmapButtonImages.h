// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the bitmap buttons: resources by number, the transparent background and the
// derived disabled look.

#include "platform/Color.h"
#include "platform/Misc.h"

#include <string>

// Bitmap resources of the main window buttons and the standard buttons.
namespace ImageResource {
constexpr unsigned short ConnectedDevice = 256;    // "trxok.bmp"
constexpr unsigned short DisconnectedDevice = 257; // "trxerr.bmp"
constexpr unsigned short Calibration = 258;        // "trxcal.bmp"
constexpr unsigned short GuidedSetup = 259;        // "tarvolin.bmp"
} // namespace ImageResource

// The file of a bitmap resource; empty for a number that names no resource.
std::string ImageResourceFile(unsigned short resourceId);

// Every pixel of the top-left pixel's colour takes the brush colour.
Bitmap MakeTransparent(const Bitmap& image, Color brush);

// The disabled look: every pixel that is not background (the top-left colour) takes its
// luminance and moves most of the way to the background, so the picture is lighter and without
// colour; background stays background.
Bitmap DeriveDisabledImage(const Bitmap& image);

// Loads a picture of the resource folder; a missing or unreadable file gives an empty bitmap
// and a line on standard error naming the file and the reason.
// On a screen scaled 1.5x or more the file's "@2x" variant is taken where there is one.
Bitmap LoadImageFile(const std::string& fileName);
Bitmap LoadImageFileAtScale(const std::string& fileName, double scale);

// Loads a bitmap resource and makes its background the brush colour.
Bitmap LoadImage(unsigned short resourceId, Color brush);
