// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program checks of its surroundings before the toolkit starts, which would otherwise
// abort without saying why.

#include <string>

// A reader of standard output or error that went away (tarvolin --help | head) must not end
// the program; the write fails instead.
void IgnoreBrokenPipes();

// Empty when a display the toolkit will use answers (DISPLAY for X11, WAYLAND_DISPLAY for
// Wayland, as QT_QPA_PLATFORM allows; any other platform plug-in needs none); otherwise one line
// that names what was tried and how to start a display. programName starts the example.
std::string MissingDisplay(const std::string& programName);
