// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Told the number of each port (0 for COM1) before a search tries it, so that the window can say
// where the search is.

#include <functional>

using SearchProgress = std::function<void(int port)>;
