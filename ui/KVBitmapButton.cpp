// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KVBitmapButton.h"

#include "platform/Application.h"
#include "platform/Tick.h"
#include "platform/VirtualDevice.h"
#include "ui/BalloonWindow.h"
#include "ui/KVBitmapButtonImages.h"

#include <algorithm>

namespace {

// The label split at its mnemonic mark: before, the marked character, after.
struct Mnemonic {
    std::string before;
    std::string marked;
    std::string after;
};

Mnemonic SplitMnemonic(const std::string& label) {
    const std::size_t mark = label.find('~');
    if (mark == std::string::npos)
        return {label, {}, {}};
    Mnemonic parts{label.substr(0, mark), label.substr(mark + 1, 1), {}};
    if (mark + 2 <= label.size())
        parts.after = label.substr(mark + 2);
    return parts;
}

} // namespace

KVBitmapButton::KVBitmapButton(Window* parent, const Bitmap& image, Point position, Size size,
                               long style)
    : BitmapButton(parent, style) {
    StartDelayAfterEvents();
    SetPosSizePixel(position.x, position.y, size.width, size.height);
    SetImage(MakeTransparent(image, GetBackgroundColor()));
}

KVBitmapButton::KVBitmapButton(Window* parent, const Bitmap& image, const std::string& label,
                               Point position, Size size, long style, int layout)
    : BitmapButton(parent, style) {
    StartDelayAfterEvents();
    SetPosSizePixel(position.x, position.y, size.width, size.height);
    SetText(label);
    SetImage(ComposeFace(image, label, layout));
}

KVBitmapButton::~KVBitmapButton() {
    *alive = false;
    // A balloon belongs to the button it explains.
    HideBalloon();
}

Bitmap KVBitmapButton::ComposeFace(const Bitmap& image, const std::string& label,
                                   int layout) const {
    VirtualDevice face(GetWidth() - 8, GetHeight() - 8, GetBackgroundColor(), GetScale());
    face.UseFontOf(*this);
    const Mnemonic parts = SplitMnemonic(label);
    const int labelWidth = face.GetTextWidth(parts.before + parts.marked + parts.after);
    const int labelHeight = face.GetTextHeight();
    const int imageWidth = image.IsEmpty() ? 0 : image.GetWidth();
    const int imageHeight = image.IsEmpty() ? 0 : image.GetHeight();
    int x;
    int y;
    // The image's own background gives way to the button's.
    const Bitmap picture = MakeTransparent(image, GetBackgroundColor());
    if (layout == 1) {
        face.DrawBitmap((face.GetWidth() - imageWidth) / 2, 4, picture);
        x = (face.GetWidth() - labelWidth) / 2;
        y = (face.GetHeight() - labelHeight - imageHeight) / 2 + imageHeight;
    } else {
        face.DrawBitmap(4, (face.GetHeight() - imageHeight) / 2, picture);
        x = (face.GetWidth() - labelWidth - imageWidth - 4) / 2 + imageWidth;
        y = (face.GetHeight() - labelHeight) / 2;
    }
    face.DrawText(x, y, parts.before + parts.marked + parts.after);
    face.DrawUnderline(x + face.GetTextWidth(parts.before), y, face.GetTextWidth(parts.marked));
    return face.GetBitmap();
}

void KVBitmapButton::SetImage(const Bitmap& image) {
    enabledImage = image;
    disabledImage = DeriveDisabledImage(image);
    enabled = false; // so that the new image shows
    EnableButton();
}

void KVBitmapButton::ShowImage(const Bitmap& image) {
    // Centred on a flat face that fills the button inside its edge, so that the toolkit's
    // shading of the button does not frame a picture smaller than the button.
    const int width = GetWidth() - 8;
    const int height = GetHeight() - 8;
    if (image.GetWidth() >= width && image.GetHeight() >= height) {
        SetBitmap(image);
        return;
    }
    VirtualDevice face(width, height, GetBackgroundColor(), std::max(GetScale(), image.GetScale()));
    if (!image.IsEmpty())
        face.DrawBitmap((width - image.GetWidth()) / 2, (height - image.GetHeight()) / 2, image);
    SetBitmap(face.GetBitmap());
}

void KVBitmapButton::EnableButton() {
    if (enabled)
        return;
    ShowImage(enabledImage);
    Show();
    Enable();
    enabled = true;
}

void KVBitmapButton::DisableButton() {
    if (!enabled)
        return;
    ShowImage(disabledImage);
    Show();
    Disable();
    enabled = false;
}

void KVBitmapButton::SetBalloonText(const std::string& text) {
    if (text.empty())
        balloonText.reset();
    else
        balloonText = std::make_unique<std::string>(text);
}

void KVBitmapButton::CancelBalloon() {
    HideBalloon();
    hoverCancelled = true;
}

void KVBitmapButton::MouseMove(const MouseEvent& event) {
    BitmapButton::MouseMove(event);
    if (!balloonText)
        return;
    const bool inside =
        event.x >= 0 && event.y >= 0 && event.x < GetWidth() && event.y < GetHeight();
    if (!inside || !GetParent() || !GetParent()->IsEnabled()) {
        CancelBalloon();
        if (!event.buttonHeld)
            ReleaseMouse();
        return;
    }
    // Captured, so that leaving the button is seen as a move outside it.
    CaptureMouse();
    if (GetBalloon())
        return;
    hoverStart = GetTickCount();
    if (hoverWaiting) {
        // The running delay starts over from this move; one that has not begun yet also
        // forgets a cancel that came before this move.
        if (delayStart.IsActive())
            hoverCancelled = false;
        return;
    }
    hoverWaiting = true;
    hoverCancelled = false;
    delayStart.Start();
}

void KVBitmapButton::StartDelayAfterEvents() {
    // Input events handled in a loop nested inside a pointer event arrive out of order (a
    // release before its press) and a click is lost; so the delay runs from the event loop.
    delayStart.ChangeTimeout(0);
    delayStart.SetTimeoutHdl([this](Timer*) { RunBalloonDelay(); });
}

void KVBitmapButton::RunBalloonDelay() {
    const std::shared_ptr<bool> stillAlive = alive;
    // Events go on during the delay: a click or leaving the button cancels it.
    while (*stillAlive && !hoverCancelled &&
           static_cast<unsigned int>(GetTickCount() - hoverStart) < BalloonDelay)
        WaitMilliseconds(1);
    if (!*stillAlive)
        return;
    if (!hoverCancelled && balloonText)
        ShowBalloon(*this, *balloonText);
    hoverWaiting = false;
}

void KVBitmapButton::MouseButtonDown(const MouseEvent& event) {
    CancelBalloon();
    ReleaseMouse();
    BitmapButton::MouseButtonDown(event);
}

void KVBitmapButton::LoseFocus() {
    BitmapButton::LoseFocus();
    CancelBalloon();
}

void KVBitmapButton::Click() {
    CancelBalloon();
    ReleaseMouse();
    if (inClick)
        return;
    inClick = true;
    const std::shared_ptr<bool> stillAlive = alive;
    BitmapButton::Click();
    // The click handler may have destroyed the button (a dialog that closes with it).
    if (*stillAlive)
        inClick = false;
}
