// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BalloonWindow.h"

#include "platform/TextFit.h"

#include <algorithm>

namespace {
// Places, shows and removes a button's help balloon. ShowBalloon creates the window, whose
// constructor measures the text and gets its place from BalloonPosition; this pointer owns it
// until HideBalloon deletes it. A second ShowBalloon is ignored until then, even for another
// button.
BalloonWindow* shownBalloon = nullptr;
}

Point BalloonPosition(const Rect& button, Size balloon, const Rect& screen,
                      const std::vector<Rect>& keepClear) {
    Point at{button.x + (button.width - balloon.width) / 2, button.Bottom() + BalloonWindow::Gap};
    // Below everything it would cover, in turn: a status bar under the buttons.
    for (bool moved = true; moved;) {
        moved = false;
        // Checked again after each move, since stepping below one area may land on another.
        for (const Rect& clear : keepClear)
            if (Rect{at.x, at.y, balloon.width, balloon.height}.Intersects(clear)) {
                at.y = clear.Bottom() + BalloonWindow::Gap;
                moved = true;
            }
    }
    if (at.y + balloon.height > screen.Bottom())
        at.y = button.y - BalloonWindow::Gap - balloon.height;
    // The outer max wins, so a balloon larger than the screen keeps its left and top edges
    // visible.
    at.x = std::max(screen.x, std::min(at.x, screen.Right() - balloon.width));
    at.y = std::max(screen.y, std::min(at.y, screen.Bottom() - balloon.height));
    return at;
}

BalloonWindow::BalloonWindow(Window& button, const std::string& text)
    : PopupWindow(&button), label(std::make_unique<FixedText>(this)) {
    UseHelpColors();
    const int textWidth = std::min(GetTextWidth(text), MaxTextWidth);
    // At least one line high, even for an empty text.
    const int textHeight = std::max(WrappedTextHeight(*label, text, textWidth), GetTextHeight());
    label->SetPosSizePixel(Padding, Padding / 2 + 1, textWidth + 1, textHeight);
    label->SetText(text);
    label->Show();
    const Size size{textWidth + 1 + 2 * Padding, textHeight + Padding + 2};

    std::vector<Rect> keepClear;
    // Climbs to the topmost window and takes the status bars from there.
    for (Window* top = &button; top; top = top->GetParent())
        if (!top->GetParent())
            keepClear = StatusBarRects(*top);
    const Point at = BalloonPosition(ScreenRect(button), size, ScreenBounds(button), keepClear);
    SetPosSizePixel(at.x, at.y, size.width, size.height);
}

BalloonWindow::~BalloonWindow() = default;

void ShowBalloon(Window& button, const std::string& text) {
    if (shownBalloon)
        return;
    shownBalloon = new BalloonWindow(button, text);
    shownBalloon->Show();
}

void HideBalloon() {
    if (!shownBalloon)
        return;
    BalloonWindow* balloon = shownBalloon;
    // Cleared first, so that a call arriving during Hide finds no balloon and cannot delete it
    // twice.
    shownBalloon = nullptr;
    balloon->Hide();
    delete balloon;
}

BalloonWindow* GetBalloon() {
    return shownBalloon;
}
