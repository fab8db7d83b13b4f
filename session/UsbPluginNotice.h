// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The USB instrument is reached through a plug-in below the program's folder that an installed
// package may not hold (the build's own is a simulator). Without it the operator is told so,
// instead of an instrument that is simply never found.

#include <string>

// True when the plug-in is there; otherwise shows one box naming the file and returns false.
bool UsbPluginPresentOrSay(const std::string& programFolder);
