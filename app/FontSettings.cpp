// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FontSettings.h"

#include "platform/SettingsKeys.h"
#include "platform/Config.h"

// Reads height, face and weight from the settings file, each with a default chosen by script, and
// builds the font once. Height stays apart from the font until GetAppFont puts the two together.
// Each case must assign height, as the member has no initial value and the switch has no default
// branch.
FontSettings::FontSettings(const std::string& settingsPath, Script script) {
    Config config(settingsPath);
    config.SetGroup(SettingsKeys::Fonts);
    // ReadKey's empty result counts as missing, so a key that is present but blank also gets the
    // fallback.
    auto read = [&config](const char* key, const std::string& fallback) {
        std::string value = config.ReadKey(key);
        return value.empty() ? fallback : value;
    };
    std::string face, weight;
    switch (script) {
    case Script::Japanese:
        // "MS Gothic" in full-width letters, stored in Shift-JIS.
        height = static_cast<int>(TextToLong(read(SettingsKeys::AppFontHeight, "14")));
        face = read(SettingsKeys::AppFont, "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e");
        weight = read(SettingsKeys::AppFontWeight, "normal");
        break;
    case Script::Chinese:
        // "PMingLiU" in Big5.
        height = static_cast<int>(TextToLong(read(SettingsKeys::AppFontHeight, "13")));
        face = read(SettingsKeys::AppFont, "\xb2\xd3\xa9\xfa\xc5\xe9");
        weight = read(SettingsKeys::AppFontWeight, "normal");
        break;
    case Script::Other:
        height = static_cast<int>(TextToLong(read(SettingsKeys::AppFontHeight, "12")));
        face = read(SettingsKeys::AppFont, "MS Sans Serif");
        weight = read(SettingsKeys::AppFontWeight, "bold");
        break;
    }
    font.SetName(face);
    // The comparison is exact: any word other than "bold" or "normal", "Bold" included, gives the
    // light weight.
    font.SetWeight(weight == "bold"     ? FontWeight::Bold
                   : weight == "normal" ? FontWeight::Normal
                                        : FontWeight::Light);
    if (script != Script::Japanese)
        font.SetCharSet(CHARSET_SYSTEM);
    font.SetColor(20);
    font.SetFillColor(21);
    font.SetTransparent(true);
}

// Sets the size on a copy, so the stored font stays without it and repeated calls give the same
// result.
Font FontSettings::GetAppFont() const {
    Font copy = font;
    copy.SetSize(0, height);
    return copy;
}
