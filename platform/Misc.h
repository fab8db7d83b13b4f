// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small platform services: sound, help file, screen size, bitmaps.

#include <functional>
#include <memory>
#include <string>

namespace Sound {
void Beep();
// Called instead of the sound while set, so that tests can hear it; an empty one restores it.
void SetBeepHandler(std::function<void()> handler);
} // namespace Sound

// Names the help file of the chosen language and opens it on request.
class Help {
public:
    explicit Help(const std::string& file) : file(file) {}
    const std::string& GetHelpFile() const { return file; }
    // Opens the file with the desktop's viewer; false when it does not exist.
    bool Start() const;

private:
    std::string file;
};

namespace System {
void GetScreenSizePixel(int& width, int& height);
// True while any mouse button is held down.
bool IsMouseButtonHeld();
// Device pixels per pixel of the screen (2 on a screen scaled 2x).
double GetDisplayScale();
}

class QPixmap;

class Bitmap {
public:
    Bitmap();
    explicit Bitmap(const std::string& file);
    // Inside the platform layer: a bitmap of a toolkit picture.
    explicit Bitmap(const QPixmap& picture);
    // Loads a picture file; on failure the bitmap is empty and reason says why.
    static Bitmap Load(const std::string& file, std::string& reason);
    // A picture drawn for a scaled screen: scale device pixels per pixel.
    void SetScale(double scale);
    double GetScale() const;
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    ~Bitmap();
    bool IsEmpty() const;
    // In pixels; a scaled picture has scale times as many device pixels.
    int GetWidth() const;
    int GetHeight() const;
    const QPixmap& Pixmap() const { return *pixmap; }

private:
    std::unique_ptr<QPixmap> pixmap;
};
