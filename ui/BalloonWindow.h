// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help balloon of a bitmap button. At most one exists at a time.

#include "platform/Dialogs.h"
#include "platform/Geometry.h"
#include "platform/PopupWindow.h"
#include "platform/TextControls.h"

#include <memory>
#include <string>
#include <vector>

class BalloonWindow : public PopupWindow {
public:
    // Under the button (above it where the screen ends), inside the screen, clear of the
    // window's status bar; a long text wraps.
    BalloonWindow(Window& button, const std::string& text);
    ~BalloonWindow() override;
    const FixedText& GetLabel() const { return *label; }

    // Room around the text, the widest a line may be, and the gap to the button.
    static constexpr int Padding = 6;
    static constexpr int MaxTextWidth = 320;
    static constexpr int Gap = 4;

private:
    std::unique_ptr<FixedText> label;
};

// Where a balloon of the given size goes for a button (screen pixels): centred under the
// button, moved sideways to stay on the screen; where it would cover one of the areas to keep
// clear (the status bar), below that area; where the screen ends below, above the button.
Point BalloonPosition(const Rect& button, Size balloon, const Rect& screen,
                      const std::vector<Rect>& keepClear);

// Shows the balloon for a button unless one is shown.
void ShowBalloon(Window& button, const std::string& text);
// Hides and destroys the balloon, if one is shown.
void HideBalloon();
// The balloon shown now, or null.
BalloonWindow* GetBalloon();
