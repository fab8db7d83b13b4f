// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LogoPicture.h"

#include "ui/KVBitmapButtonImages.h"

// Loads the logo and sizes a window to it.
Bitmap LoadLogoPicture() {
    return LoadImageFile("logo.bmp");
}

void FitToPicture(Window& window, Window& pictureControl, const Bitmap& bitmap) {
    if (bitmap.IsEmpty())
        return;
    int innerWidth = 0;
    int innerHeight = 0;
    window.GetOutputSizePixel(innerWidth, innerHeight);
    const int bw = bitmap.GetWidth();
    const int bh = bitmap.GetHeight();
    // Outer minus inner size is the frame: outer 310, inner 300 and a 400 wide bitmap give 410.
    window.SetSizePixel(window.GetWidth() + bw - innerWidth, window.GetHeight() + bh - innerHeight);
    // A control larger than the bitmap gets a negative position.
    pictureControl.SetPosPixel((bw - pictureControl.GetWidth()) / 2,
                               (bh - pictureControl.GetHeight()) / 2);
}
