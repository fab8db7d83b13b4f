#pragma once
// The help balloon of a bitmap button. At most one exists at a time.

#include "platform/Dialogs.h"
#include "platform/Geometry.h"
#include "platform/TextControls.h"

#include <memory>
#include <string>

class BalloonWindow : public BorderWindow {
public:
    // A child of the button's parent, placed beside or over the button's lower edge.
    BalloonWindow(Window& button, const std::string& text);
    ~BalloonWindow() override;

private:
    std::unique_ptr<FixedText> label;
};

// Where a balloon of the given size goes for a button (position and size in its parent): right
// of the button's three-quarter point, or left of its quarter point where it would pass the
// main window's right edge; over the button's lower edge, or above it near the bottom.
Point BalloonPosition(Point buttonPosition, Size buttonSize, Size balloonSize,
                      Size mainWindowSize);

// Shows the balloon for a button unless one is shown.
void ShowBalloon(Window& button, const std::string& text);
// Hides and destroys the balloon, if one is shown.
void HideBalloon();
// The balloon shown now, or null.
BalloonWindow* GetBalloon();
