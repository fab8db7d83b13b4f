// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application font from group "Fonts", with per-language defaults.

#include "platform/Font.h"

#include <string>

class FontSettings {
public:
    enum class Script { Japanese, Chinese, Other };
    FontSettings(const std::string& settingsPath, Script script);
    Font GetAppFont() const;

private:
    Font font;
    int height;
};
