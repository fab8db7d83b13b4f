// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own help window: an HTML manual in a browser of its own, one for the program,
// and the help key (F1) in every window of the program.

#include <functional>
#include <string>

// Shows the HTML file in the help window with the title, opening the window or bringing it to
// the front. False, with the reason, when the file cannot be read.
bool ShowHelpWindow(const std::string& file, const std::string& title, std::string& reason);
// The help window's state, for tests: open, and the file it shows.
bool IsHelpWindowShown();
std::string HelpWindowFile();
std::string HelpWindowTitle();
void CloseHelpWindow();

// Called when the help key is pressed in any window of the program; an empty one removes it.
void SetHelpKeyHandler(std::function<void()> handler);
