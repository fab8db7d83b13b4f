// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On a desktop where our keystrokes reach only some applications or none (a Wayland session
// without a route into its applications), the operator is told once per run, in plain words; a
// character that could not be typed is told between measurements.

#include <functional>
#include <string>
#include <vector>

class Window;

// Shows the box when the system keyboard has a limitation and the box has not been shown yet.
void TellKeyboardLimitationOnce(Window* parent);
// The box text for the reason the keyboard gave.
std::string KeyboardLimitationText(const std::string& reason);
// From now on, shows the problems the keyboard reported (TakeKeyboardProblems) in a box as soon
// as typing tells that no measurement is being typed or waits to be. Stop before the parent goes.
void WatchKeyboardProblems(Window* parent, std::function<bool()> typing);
void StopWatchingKeyboardProblems();
// The box text for the problems.
std::string KeyboardProblemsText(const std::vector<std::string>& problems);
