// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The field codec of the instrument protocol: every binary field travels as upper-case
// hexadecimal digits, multi-byte values least significant byte first.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Hex {

void AppendByte(std::string& out, std::uint8_t value);
void AppendWord(std::string& out, std::uint16_t value);
void AppendValue(std::string& out, std::uint32_t value);

// Two digits at text, high nibble first. Only "0"-"9" and "A"-"F" count: a lower-case letter
// or the end of the text fails, and nothing after a failing digit is read.
bool DecodeByte(const char* text, std::uint8_t& value);

} // namespace Hex

// Decodes the fields of one zero-terminated reply, starting at its reply code. Never reads
// beyond the terminating zero.
class ReplyDecoder {
public:
    explicit ReplyDecoder(const char* text = "") : text(text) {}
    void Reset(const char* reply) {
        text = reply;
        position = 0;
    }

    bool GetByte(std::uint8_t& value);
    bool GetWord(std::uint16_t& value);
    bool GetValue(std::uint32_t& value);
    bool GetFloat(float& value);
    // n bytes as characters into out (room for n + 1), zero-terminated after the last one
    // decoded; on failure the zero takes the place of the failing character.
    bool GetText(char* out, std::size_t n);
    // True when the character at the read position is CR or LF.
    bool AtEnd() const;
    std::size_t Position() const { return position; }

private:
    const char* text;
    std::size_t position = 0;
};
