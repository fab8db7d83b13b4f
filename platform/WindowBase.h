// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window of the platform layer that every window and control derives from. Positions and
// sizes are absolute pixels in the parent's client area. Texts are 8-bit in the current code
// page (CodePage.h). The windows and controls themselves come in families, each with a header
// of its own: Dialogs.h (work window, dialogs, border window), TextControls.h (fixed texts and
// pictures, edit, numeric and date fields), Buttons.h, ListBox.h, StatusBar.h and Menu.h.

#include "platform/Color.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;
class Font;

using Handler = std::function<void()>;

// A pointer event; the position is relative to the window's top left corner.
struct MouseEvent {
    int x = 0;
    int y = 0;
    bool buttonHeld = false;
};

class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Virtual so that a control made of several widgets shows, hides and enables all of them.
    virtual void Show();
    virtual void Hide();
    bool IsVisible() const;
    virtual void Enable(bool enable = true);
    void Disable() { Enable(false); }
    bool IsEnabled() const;
    virtual void SetText(const std::string& text);
    virtual std::string GetText() const;
    void SetPosSizePixel(int x, int y, int width, int height);
    void SetPosPixel(int x, int y);
    void SetSizePixel(int width, int height);
    int GetX() const;
    int GetY() const;
    int GetWidth() const;
    int GetHeight() const;
    void SetFont(const Font& font);
    // The font the window shows its text in (its own, or the one it inherits).
    Font GetFont() const;
    void ToTop();
    void GrabFocus();
    bool HasFocus() const;
    // The order in which Tab moves the focus through these controls of one window.
    static void SetTabOrder(const std::vector<Window*>& order);
    void Invalidate();
    // Size of the area inside the window's border.
    void GetOutputSizePixel(int& width, int& height) const;
    Color GetBackgroundColor() const;
    // Device pixels per pixel where the window is shown.
    double GetScale() const;
    // Pointer events keep arriving here, also from outside the window, until ReleaseMouse.
    void CaptureMouse();
    void ReleaseMouse();
    // Size in pixels of a text in this window's font.
    int GetTextWidth(const std::string& text) const;
    int GetTextHeight() const;
    // Application-font units in pixels of this window's font: a quarter of the average
    // character width across, an eighth of the character height down.
    int AppFontToPixelX(int units) const;
    int AppFontToPixelY(int units) const;
    Window* GetParent() const { return parent; }
    // The native window handle (X11 window id) of the top-level window that holds this one.
    unsigned long GethWnd() const;

    // The toolkit widget; null once the toolkit has destroyed it.
    QWidget* Widget() const;
    // The Window object of a widget created by this layer, or null.
    static Window* FromWidget(const QWidget* widget);

    // Pointer and focus events of the controls that report them (bitmap buttons, fixed
    // bitmaps). The defaults do the toolkit's own handling, so an override decides whether its
    // own work comes before or after it.
    virtual void MouseMove(const MouseEvent& event);
    virtual void MouseButtonDown(const MouseEvent& event);
    virtual void LoseFocus();

protected:
    Window(Window* parent, QWidget* widget);

private:
    Window* parent;
    class WindowPrivate* d;
};
