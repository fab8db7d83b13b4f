// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/HexCodec.h"

#include <bit>

namespace {

// Converts numbers to pairs of hexadecimal digits and back. Wider fields are built from narrower
// ones in both directions, a value from two words and a word from two bytes, low half first, so
// the byte order is fixed in one place per width. The decoder keeps a read position that moves two
// characters per decoded byte, so fields must be read in the order they were sent.
const char digits[] = "0123456789ABCDEF";

bool DigitValue(char c, std::uint8_t& value) {
    if (c >= '0' && c <= '9') {
        value = static_cast<std::uint8_t>(c - '0');
        return true;
    }
    if (c >= 'A' && c <= 'F') {
        value = static_cast<std::uint8_t>(c - 'A' + 10);
        return true;
    }
    return false;
}

} // namespace

namespace Hex {

void AppendByte(std::string& out, std::uint8_t value) {
    out += digits[value >> 4];
    out += digits[value & 0x0F];
}

void AppendWord(std::string& out, std::uint16_t value) {
    AppendByte(out, static_cast<std::uint8_t>(value & 0xFF));
    AppendByte(out, static_cast<std::uint8_t>(value >> 8));
}

// 0x12345678 is appended as "78563412": the low word gives "7856", the high word "3412".
void AppendValue(std::string& out, std::uint32_t value) {
    AppendWord(out, static_cast<std::uint16_t>(value & 0xFFFF));
    AppendWord(out, static_cast<std::uint16_t>(value >> 16));
}

bool DecodeByte(const char* text, std::uint8_t& value) {
    std::uint8_t high, low;
    if (!DigitValue(text[0], high) || !DigitValue(text[1], low))
        return false;
    value = static_cast<std::uint8_t>(high << 4 | low);
    return true;
}

} // namespace Hex

bool ReplyDecoder::GetByte(std::uint8_t& value) {
    if (!Hex::DecodeByte(text + position, value))
        return false;
    // The position moves only after a successful decode, so a failure leaves it on the byte that
    // failed.
    position += 2;
    return true;
}

// If the second byte fails, value is unchanged but the first byte stays consumed.
bool ReplyDecoder::GetWord(std::uint16_t& value) {
    std::uint8_t low, high;
    if (!GetByte(low) || !GetByte(high))
        return false;
    value = static_cast<std::uint16_t>(high << 8 | low);
    return true;
}

bool ReplyDecoder::GetValue(std::uint32_t& value) {
    std::uint16_t low, high;
    if (!GetWord(low) || !GetWord(high))
        return false;
    value = static_cast<std::uint32_t>(high) << 16 | low;
    return true;
}

bool ReplyDecoder::GetFloat(float& value) {
    std::uint32_t bits;
    if (!GetValue(bits))
        return false;
    // The bits are reinterpreted, not converted: "0000803F" gives 0x3F800000, which is 1.0.
    value = std::bit_cast<float>(bits);
    return true;
}

bool ReplyDecoder::GetText(char* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t c;
        if (!GetByte(c)) {
            out[i] = '\0';
            return false;
        }
        out[i] = static_cast<char>(c);
    }
    out[n] = '\0';
    return true;
}

// The terminating zero does not count, so a reply cut off before its line end gives false.
bool ReplyDecoder::AtEnd() const {
    return text[position] == '\r' || text[position] == '\n';
}
