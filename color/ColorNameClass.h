// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting a CIELAB colour into one of 16 colour-name classes: 0 to 12 chromatic by hue sector,
// 13 light, 14 medium and 15 dark achromatic.

constexpr int ColorNameClassCount = 16;

// Hue angle in whole degrees (0 to 360), -1 for a = b = 0.
int HueDegrees(float a, float b);

int ColorNameClass(float L, float a, float b);
