// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that owns messages: the innermost registered dialog, else the application window.

class Window;

Window* GetMessageParent();

// Base-class part of a dialog that may cause messages while it is open.
class RegisterTopWindow {
public:
    explicit RegisterTopWindow(Window* window);
    ~RegisterTopWindow();
    RegisterTopWindow(const RegisterTopWindow&) = delete;
    RegisterTopWindow& operator=(const RegisterTopWindow&) = delete;

private:
    Window* previous;
};
