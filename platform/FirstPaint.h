// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Knowing that a window has been drawn on the screen: a picture shown during start-up must be
// seen, and must stay until the window that follows it is there.

#include <functional>

class Window;

// Dispatches events until the window has painted itself, at most for the given time; true when
// it did. For a window just shown, whose first paint waits for the display server.
bool WaitUntilPainted(Window& window, int maxMilliseconds);

// Calls the function once, from the event loop, after the window's next paint (a paint is
// asked for when the window is shown already). Nothing is called if the window goes first.
void WhenPainted(Window& window, std::function<void()> then);
