#pragma once
// On a desktop where our keystrokes reach only some applications (a Wayland session whose
// compositor offers no virtual keyboard), the operator is told once per run, in plain words.

#include <string>

class Window;

// Shows the box when the system keyboard has a limitation and the box has not been shown yet.
void TellKeyboardLimitationOnce(Window* parent);
// The box text for the reason the keyboard gave.
std::string KeyboardLimitationText(const std::string& reason);
