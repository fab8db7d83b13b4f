// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder that holds the program's resource files (its bitmaps).

#include <string>

void SetResourceFolder(const std::string& folder);
// The folder set last; the running program's own folder before that.
std::string GetResourceFolder();
