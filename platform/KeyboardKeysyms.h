// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From the characters of the code page and of a text to their code points and the X keysyms
// that stand for them.

#include <array>
#include <string>
#include <vector>

// The keysyms of a Unicode code point, the usual name first, its Unicode keysym last.
std::vector<unsigned long> KeysymsOfCodePoint(unsigned codePoint);
// The code point of one UTF-8 sequence; 0 when the text is not exactly one character.
unsigned DecodeOneUtf8(const std::string& text);
// The code point of each byte of the current code page; 0 where it has none.
std::array<unsigned, 256> CodePointsOfCodePage();
