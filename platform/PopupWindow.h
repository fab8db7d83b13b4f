// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small window of its own over everything, placed in screen pixels, that takes neither the
// focus nor the activation from the window it belongs to (a help balloon), and where windows
// are on the screen.

#include "platform/Geometry.h"
#include "platform/WindowBase.h"

#include <vector>

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Intersects(const Rect& other) const {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class PopupWindow : public Window {
public:
    // Belongs to the owner's window: it goes when that goes.
    explicit PopupWindow(Window* owner);
    // The background and text colours of help texts, with a thin border.
    void UseHelpColors();
};

// The window's rectangle in screen pixels.
Rect ScreenRect(const Window& window);
// The part of the screen that windows may use, of the screen the window is on.
Rect ScreenBounds(const Window& window);
// The status bars among the window's children, in screen pixels.
std::vector<Rect> StatusBarRects(const Window& window);
