// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button that shows an image, draws its own disabled look and can show a balloon help
// text when the pointer rests on it.

#include "platform/Buttons.h"
#include "platform/Geometry.h"
#include "platform/Misc.h"
#include "platform/Timer.h"

#include <memory>
#include <string>

class KVBitmapButton : public BitmapButton {
public:
    // The image's background (its top-left colour) becomes the button's background.
    KVBitmapButton(Window* parent, const Bitmap& image, Point position, Size size,
                   long style = 0);
    // Image and label composed into one face. Layout 0: image at the left, label beside it;
    // layout 1: image at the top, label below it. A "~" marks the label's mnemonic character.
    KVBitmapButton(Window* parent, const Bitmap& image, const std::string& label, Point position,
                   Size size, long style = 0, int layout = 0);
    ~KVBitmapButton() override;

    // Shows the image, enabled, and derives the disabled look from it.
    void SetImage(const Bitmap& image);
    void EnableButton();
    void DisableButton();
    bool IsButtonEnabled() const { return enabled; }
    const Bitmap& GetEnabledImage() const { return enabledImage; }
    const Bitmap& GetDisabledImage() const { return disabledImage; }

    // An empty text removes the balloon help.
    void SetBalloonText(const std::string& text);
    const std::string* GetBalloonText() const { return balloonText.get(); }

    // The standard-button kind the button was made for, 0 for none.
    unsigned long GetKind() const { return kind; }
    void SetKind(unsigned long value) { kind = value; }

    void MouseMove(const MouseEvent& event) override;
    void MouseButtonDown(const MouseEvent& event) override;
    void LoseFocus() override;
    void Click() override;

    // How long the pointer must rest on a button before its balloon shows.
    static constexpr unsigned long BalloonDelay = 800;

private:
    void CancelBalloon();
    void StartDelayAfterEvents();
    void RunBalloonDelay();
    void ShowImage(const Bitmap& image);
    Bitmap ComposeFace(const Bitmap& image, const std::string& label, int layout) const;

    Bitmap enabledImage;
    Bitmap disabledImage;
    bool enabled = false;
    unsigned long kind = 0;
    bool inClick = false;
    std::unique_ptr<std::string> balloonText;
    unsigned long hoverStart = 0;
    bool hoverWaiting = false;
    bool hoverCancelled = false;
    // Starts the delay once the pointer event that began it has been handled.
    Timer delayStart;
    // Cleared by the destructor, so a delay loop learns that its button went away.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
