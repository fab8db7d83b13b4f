// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the platform layer only: a font description as the toolkit's font, for the application
// font and a window's own alike.

#include "platform/Font.h"
#include "platform/QtText.h"

#include <QFont>
#include <QFontInfo>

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

// The toolkit's font as a description, its height in pixels as the toolkit matched it.
inline Font FromQFont(const QFont& q) {
    Font font(FromQString(q.family()), 0, QFontInfo(q).pixelSize());
    font.SetWeight(q.weight() >= QFont::Bold    ? FontWeight::Bold
                   : q.weight() <= QFont::Light ? FontWeight::Light
                                                : FontWeight::Normal);
    return font;
}
