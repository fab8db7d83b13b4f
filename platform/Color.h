// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An RGB colour as the drawing services of the platform layer exchange it.

struct Color {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;

    friend bool operator==(const Color&, const Color&) = default;
};
