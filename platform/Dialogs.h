// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work windows, dialogs and the plain border window.

#include "platform/WindowBase.h"

class MenuBar;
class Bitmap;

// A top-level window with a client area, a menu bar and a close request.
class WorkWindow : public Window {
public:
    explicit WorkWindow(Window* parent = nullptr);
    ~WorkWindow() override;
    void SetMenuBar(MenuBar* menu);
    // Called when the user closes the window; return false to keep it open.
    virtual bool Close() { return true; }
    // The client area: everything below the menu bar.
    void SetOutputSizePixel(int width, int height);
    // The picture that stands for the window in title bars and task lists.
    void SetIcon(const Bitmap& icon);
    // Called whenever the client area has changed its size.
    virtual void Resize() {}
};

class Dialog : public Window {
protected:
    Dialog(Window* parent, bool modal);
};

class ModalDialog : public Dialog {
public:
    explicit ModalDialog(Window* parent);
    ~ModalDialog() override;
    // Runs modally in a nested loop (timers and user events go on); returns the value given to
    // EndDialog, 0 when the window was closed. A test responder may act instead of the user.
    virtual short Execute();
    void EndDialog(short result = 0);
    bool IsInExecute() const { return inExecute; }

private:
    bool inExecute = false;
    short result = 0;
};

class ModelessDialog : public Dialog {
public:
    // Without a border the window has no title bar or frame (a start-up picture).
    explicit ModelessDialog(Window* parent, bool border = true);
    ~ModelessDialog() override;
};

// A plain child window with a thin border, for example a help balloon over its siblings.
class BorderWindow : public Window {
public:
    explicit BorderWindow(Window* parent);
    // The background and text colours of help texts.
    void UseHelpColors();
};
