// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A key that a window answers while it (not one of its dialogs) is active.

#include <functional>

class Window;

// Escape in the window calls the handler; the shortcut lives as long as the window.
void OnEscapeKey(Window& window, std::function<void()> handler);
