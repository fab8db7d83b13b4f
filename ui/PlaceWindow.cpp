// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PlaceWindow.h"

#include "platform/InternalError.h"
#include "platform/Misc.h"
#include "platform/WindowBase.h"

namespace {
const char* Module = "windowpl";
}

// Works on plain numbers without touching a window. A 200 x 100 window centred on a 400 x 300
// reference at (100, 100) lands at (200, 200).
Point PlacedPosition(const Point* reference, Size referenceSize, Point position, Size window,
                     Size screen, int flags) {
    Point at = position;
    if (flags & PlaceFlags::CentreOnReference) {
        if (!reference) {
            // Replaces the whole flag set, so the screen branch below takes over when there is no
            // reference.
            flags = PlaceFlags::CentreOnScreen;
        } else {
            at.x = reference->x + (referenceSize.width - window.width) / 2;
            at.y = reference->y + (referenceSize.height - window.height) / 2;
            if (at.x < 0)
                at.x = 0;
            if (at.y < 0)
                at.y = 0;
        }
    }
    if (flags & PlaceFlags::CentreOnScreen) {
        at.x = (screen.width - window.width) / 2;
        at.y = (screen.height - window.height) / 2;
    }
    // Comes after both centrings and therefore overrides them when flags are combined and a
    // reference exists.
    if ((flags & PlaceFlags::Cascade) && reference) {
        at.x = reference->x + 20;
        at.y = reference->y + 20;
    }
    // Applies to every mode, also to a position no flag has changed: a 300 wide window at x = 900
    // on a 1024 wide screen moves to 724.
    if (at.x > screen.width - window.width)
        at.x = screen.width - window.width;
    if (at.y > screen.height - window.height)
        at.y = screen.height - window.height;
    return at;
}

void PlaceWindow(Window* reference, Window* window, int flags) {
    if (!window) {
        CheckPointer(window, Module, __DATE__, __TIME__, 16);
        return;
    }
    if ((flags & PlaceFlags::CentreOnReference) && !reference)
        CheckPointer(reference, Module, __DATE__, __TIME__, 27);
    else if ((flags & PlaceFlags::Cascade) && !reference)
        CheckPointer(reference, Module, __DATE__, __TIME__, 50);
    Size screen;
    System::GetScreenSizePixel(screen.width, screen.height);
    // The empty values only fill the arguments when there is no reference; PlacedPosition is told
    // so by the null pointer.
    const Point referencePosition =
        reference ? Point{reference->GetX(), reference->GetY()} : Point{};
    const Size referenceSize =
        reference ? Size{reference->GetWidth(), reference->GetHeight()} : Size{};
    const Point at = PlacedPosition(reference ? &referencePosition : nullptr, referenceSize,
                                    {window->GetX(), window->GetY()},
                                    {window->GetWidth(), window->GetHeight()}, screen, flags);
    window->SetPosPixel(at.x, at.y);
}
