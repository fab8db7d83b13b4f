// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the platform layer only: colours to and from the toolkit's.

#include "platform/Color.h"

#include <QColor>

inline QColor ToQColor(Color color) {
    return QColor(color.red, color.green, color.blue);
}

inline Color FromQColor(const QColor& color) {
    return {static_cast<unsigned char>(color.red()), static_cast<unsigned char>(color.green()),
            static_cast<unsigned char>(color.blue())};
}
