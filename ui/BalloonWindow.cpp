#include "ui/BalloonWindow.h"

#include "platform/Application.h"

namespace {
BalloonWindow* shownBalloon = nullptr;
}

Point BalloonPosition(Point button, Size buttonSize, Size balloon, Size mainWindow) {
    Point at;
    if (button.x + buttonSize.width + balloon.width > mainWindow.width)
        at.x = static_cast<int>(button.x + 0.25 * buttonSize.width - balloon.width);
    else
        at.x = static_cast<int>(button.x + 0.75 * buttonSize.width);
    if (button.y + buttonSize.height + balloon.height > mainWindow.height - 19)
        at.y = button.y + 6 - balloon.height;
    else
        at.y = button.y + buttonSize.height - 6;
    if (at.x < 0)
        at.x = 0;
    if (at.y < 0)
        at.y = 0;
    return at;
}

BalloonWindow::BalloonWindow(Window& button, const std::string& text)
    : BorderWindow(button.GetParent()), label(std::make_unique<FixedText>(this)) {
    UseHelpColors();
    const int textWidth = GetTextWidth(text);
    const int textHeight = GetTextHeight();
    label->SetPosSizePixel(2, 0, textWidth + 4, textHeight);
    label->Show();
    label->SetText(text);
    const Size size{textWidth + 8, textHeight + 2};

    // Without a main window (a dialog of its own) the button's parent bounds the balloon.
    Window* main = Application::Get() ? Application::Get()->GetAppWindow() : nullptr;
    Window* bounds = main ? main : button.GetParent();
    const Size boundsSize{bounds ? bounds->GetWidth() : 0, bounds ? bounds->GetHeight() : 0};
    const Point at = BalloonPosition({button.GetX(), button.GetY()},
                                     {button.GetWidth(), button.GetHeight()}, size, boundsSize);
    SetPosSizePixel(at.x, at.y, size.width, size.height);
}

BalloonWindow::~BalloonWindow() = default;

void ShowBalloon(Window& button, const std::string& text) {
    if (shownBalloon)
        return;
    shownBalloon = new BalloonWindow(button, text);
    shownBalloon->ToTop();
    shownBalloon->Show();
}

void HideBalloon() {
    if (!shownBalloon)
        return;
    BalloonWindow* balloon = shownBalloon;
    shownBalloon = nullptr;
    balloon->Hide();
    delete balloon;
}

BalloonWindow* GetBalloon() {
    return shownBalloon;
}
