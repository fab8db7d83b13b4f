#pragma once
// From the characters of a text to the X keysyms that stand for them.

#include <string>
#include <vector>

// The keysyms of a Unicode code point, the usual name first, its Unicode keysym last.
std::vector<unsigned long> KeysymsOfCodePoint(unsigned codePoint);
// The code point of one UTF-8 sequence; 0 when the text is not exactly one character.
unsigned DecodeOneUtf8(const std::string& text);
