// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the platform layer only: a font description as the toolkit's font, for the application
// font and a window's own alike.

#include "platform/Font.h"
#include "platform/QtText.h"

#include <QFont>

inline QFont ToQFont(const Font& font) {
    QFont q(ToQString(font.GetName()));
    // In pixels, the unit of the dialogs' layouts.
    if (font.GetHeight() > 0)
        q.setPixelSize(font.GetHeight());
    switch (font.GetWeight()) {
    case FontWeight::Bold:
        q.setWeight(QFont::Bold);
        break;
    case FontWeight::Normal:
        q.setWeight(QFont::Normal);
        break;
    case FontWeight::Light:
        q.setWeight(QFont::Light);
        break;
    }
    return q;
}
