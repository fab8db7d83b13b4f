// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Positions and sizes in pixels.

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
