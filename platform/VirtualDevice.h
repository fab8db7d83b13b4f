// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An off-screen image to compose and inspect pictures pixel by pixel before a window shows them.

#include "platform/Color.h"

#include <memory>
#include <string>

class Bitmap;
class Window;
class QImage;
class QFont;

class VirtualDevice {
public:
    // scale device pixels per pixel: drawing is in pixels, text and pictures as sharp as the
    // scale allows.
    VirtualDevice(int width, int height, Color fill, double scale = 1.0);
    // A device of the bitmap's size and scale with the bitmap drawn into it.
    explicit VirtualDevice(const Bitmap& bitmap);
    ~VirtualDevice();
    VirtualDevice(const VirtualDevice&) = delete;
    VirtualDevice& operator=(const VirtualDevice&) = delete;

    // In pixels.
    int GetWidth() const;
    int GetHeight() const;
    // Pixel access is by device pixel: as many as the size times the scale.
    int GetDeviceWidth() const;
    int GetDeviceHeight() const;
    // Black outside the device.
    Color GetPixel(int x, int y) const;
    void DrawPixel(int x, int y, Color color);
    void DrawBitmap(int x, int y, const Bitmap& bitmap);

    // Text is drawn in the font and text colour of the window.
    void UseFontOf(const Window& window);
    int GetTextWidth(const std::string& text) const;
    int GetTextHeight() const;
    // (x, y) is the top left corner of the text's line.
    void DrawText(int x, int y, const std::string& text);
    // The font's underline below the line of text at (x, y), width pixels long.
    void DrawUnderline(int x, int y, int width);

    Bitmap GetBitmap() const;

private:
    std::unique_ptr<QImage> image;
    std::unique_ptr<QFont> font;
    Color textColor;
};
