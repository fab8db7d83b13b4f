// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A font description: face name, height in pixels (the unit of the dialogs' layouts), weight,
// character set, colours.

#include <string>

enum class FontWeight { Light, Normal, Bold };

class Font {
public:
    Font() = default;
    Font(const std::string& face, int width, int height)
        : face(face), width(width), height(height) {}
    const std::string& GetName() const { return face; }
    void SetName(const std::string& name) { face = name; }
    int GetHeight() const { return height; }
    int GetWidth() const { return width; }
    void SetSize(int width, int height) {
        this->width = width;
        this->height = height;
    }
    FontWeight GetWeight() const { return weight; }
    void SetWeight(FontWeight w) { weight = w; }
    int GetCharSet() const { return charSet; }
    void SetCharSet(int cs) { charSet = cs; }
    void SetColor(int color) { textColor = color; }
    void SetFillColor(int color) { fillColor = color; }
    void SetTransparent(bool on) { transparent = on; }
    bool IsTransparent() const { return transparent; }

private:
    std::string face;
    int width = 0;
    int height = 12;
    FontWeight weight = FontWeight::Normal;
    int charSet = 0;
    int textColor = 0;
    int fillColor = 0;
    bool transparent = false;
};

// The platform's system character set value.
constexpr int CHARSET_SYSTEM = 9;
