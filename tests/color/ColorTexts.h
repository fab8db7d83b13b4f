// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads the program's own condition and colour-name texts for a language.

#include <string>

#include "text/Text.h"

inline void LoadColorTexts(int countryCode) {
    Text::FreeResources();
    const std::string folder = std::string(TARVOLIN_SOURCE_DIR) + "/lng/";
    Text::LoadText(folder + "TRXSTR", countryCode);
    Text::LoadText(folder + "FRBSTR", countryCode);
}
