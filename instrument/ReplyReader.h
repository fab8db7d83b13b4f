// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reception of one reply line from a byte source, without any port: the part of the protocol
// that decides which characters form the reply.

#include <cstddef>
#include <functional>

// Delivers the next received byte; false on time-out or a line error.
using ByteSource = std::function<bool(unsigned char&)>;

// Skips everything up to a ":", then stores the reply code and the payload up to and including
// the first CR or LF into buffer, zero-terminated, without the colon. Unless pollReply is set, a
// line with the code "12" is an unsolicited new-measurement notice and is skipped. A ":" inside
// the payload starts the stored text afresh with that ":", so the reply cannot decode. False when
// a read fails, the reply does not fit into capacity - 1 characters, or more than
// MaxReceivedFactor * capacity characters arrive without a reply; the buffer then holds what was
// stored so far, zero-terminated.
// A line that keeps sending noise or notices would otherwise hold the reader for ever, since
// every character restarts the time-out; the caller bounds the time of the whole reception.
constexpr std::size_t MaxReceivedFactor = 2;

bool ReadReply(const ByteSource& next, bool pollReply, char* buffer, std::size_t capacity);
