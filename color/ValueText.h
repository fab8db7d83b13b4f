// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a measured value as the program types and shows it.

#include <string>

// The digits of value rounded to decimals places, with the given decimal separator. The digits
// come from 64-bit arithmetic in a fixed order, so that the text matches what the program has
// always typed (0.125 gives 0.13, a float 2.675 gives 2.67). Empty for a value that is not finite
// or whose text would be longer than 39 characters.
std::string FormatNumber(double value, int decimals, char decimalSeparator);

// The decimal separator of the application's international settings; the point without an
// application.
char DecimalSeparator();

// FormatNumber with the decimal separator of the application's international settings (the
// point without an application), padded on the left with blanks to width.
std::string NumberToText(double value, int width, int decimals);
