// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting texts to the room a control has: wrapped heights, middle elision, entry tool tips,
// and the toolkit's own name and version (for the about box).

#include <string>

class Window;
class ListBox;

// Height in pixels of the text wrapped at word boundaries to the width, in the window's font.
int WrappedTextHeight(const Window& window, const std::string& text, int width);

// The text as it fits the width in the window's font: whole, or with its middle replaced by an
// ellipsis (both ends of a device path stay readable).
std::string ElideMiddle(const Window& window, const std::string& text, int width);

// The text shown when the pointer rests on an entry of the list (the whole of an elided entry).
void SetEntryToolTip(ListBox& list, unsigned short pos, const std::string& text);

// The name and version of the GUI toolkit the program runs on ("Qt", "6.4.2").
std::string ToolkitName();
std::string ToolkitVersion();
