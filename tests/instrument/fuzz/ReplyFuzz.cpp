// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes through the reply reader and the field decoder. The first
// byte chooses the poll flag and the order of fields to decode.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "instrument/HexCodec.h"
#include "instrument/ReplyReader.h"

// Feeds the input after its first byte to ReadReply and, if a reply was received, decodes it with
// a ReplyDecoder until a field fails or 64 are read. A trap reports a buffer without terminator or
// a position beyond the stored text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t pattern = data[0];
    std::size_t position = 1;
    ByteSource next = [&](unsigned char& c) {
        if (position >= size)
            return false;
        c = data[position++];
        return true;
    };
    char buffer[2048];
    bool received = ReadReply(next, pattern & 1, buffer, sizeof buffer);
    std::size_t length = strnlen(buffer, sizeof buffer);
    if (length >= sizeof buffer)
        __builtin_trap();
    if (!received)
        return 0;
    ReplyDecoder decoder(buffer);
    for (int step = 0; step < 64; ++step) {
        std::uint8_t b;
        std::uint16_t w;
        float f;
        char text[19];
        bool ok = false;
        // Two bits choose each field, and the choice repeats every four steps: 0xE4 gives byte,
        // word, float, text.
        switch ((pattern >> (step % 4 * 2)) & 3) {
        case 0:
            ok = decoder.GetByte(b);
            break;
        case 1:
            ok = decoder.GetWord(w);
            break;
        case 2:
            ok = decoder.GetFloat(f);
            break;
        case 3:
            ok = decoder.GetText(text, 18);
            break;
        }
        // Tested before ok, so that a failed field is held to the bound as well.
        if (decoder.Position() > length)
            __builtin_trap();
        if (!ok)
            break;
    }
    decoder.AtEnd();
    return 0;
}
