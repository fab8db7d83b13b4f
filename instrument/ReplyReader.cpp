// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/ReplyReader.h"

namespace {

// Either character ends a reply, so the LF of a CR LF pair stays unread; the next ReadReply drops
// it while it looks for a colon.
bool IsLineEnd(unsigned char c) {
    return c == '\r' || c == '\n';
}

} // namespace

bool ReadReply(const ByteSource& next, bool pollReply, char* buffer, std::size_t capacity) {
    // Four bytes hold the shortest full reply: two code characters, a line end and the zero. With
    // less, buffer is not even terminated.
    if (capacity < 4)
        return false;
    buffer[0] = '\0';
    // Skipped characters count as well as stored ones: a capacity of 64 allows 128 reads.
    std::size_t budget = MaxReceivedFactor * capacity;
    auto read = [&](unsigned char& c) {
        if (budget == 0)
            return false;
        --budget;
        return next(c);
    };
    unsigned char c;
    for (;;) {
        do {
            if (!read(c))
                return false;
        } while (c != ':');

        unsigned char code[2];
        if (!read(code[0]))
            return false;
        if (IsLineEnd(code[0])) {
            buffer[0] = static_cast<char>(code[0]);
            buffer[1] = '\0';
            return true; // ends the line; cannot decode
        }
        if (!read(code[1]))
            return false;
        // The instrument announces a new measurement by itself with a ":12" line; only the
        // reply to the poll ";07" may be such a line.
        if (!pollReply && code[0] == '1' && code[1] == '2')
            continue;

        std::size_t length = 0;
        buffer[length++] = static_cast<char>(code[0]);
        buffer[length++] = static_cast<char>(code[1]);
        buffer[length] = '\0';
        if (IsLineEnd(code[1]))
            return true;
        for (;;) {
            if (!read(c))
                return false;
            // The reset comes before the size check, so the fresh text has the whole buffer:
            // "05ab:07" and CR leave ":07" and CR.
            if (c == ':')
                length = 0;
            // Keeps one place for the zero: with a capacity of 8 the seventh character fits and
            // the eighth fails.
            if (length + 1 >= capacity)
                return false;
            buffer[length++] = static_cast<char>(c);
            buffer[length] = '\0';
            if (IsLineEnd(c))
                return true;
        }
    }
}
