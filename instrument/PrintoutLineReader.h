// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole printout lines out of the pieces that the serial reads deliver. A read of the printout
// link ends after a second without a byte or once its reception is used up, often in the middle
// of a line; typing such a piece would split a number over two cells. The reader keeps what
// arrived until the line end comes, or until the instrument has plainly finished sending. Pure:
// the caller gives the time, so that it can be tested on buffers.

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

// The characters that end a token of a printout: control characters, blanks, ":" and ";", and
// every byte of 128 or above. Only here may a long line be split.
bool IsPrintoutSeparator(unsigned char c);

class PrintoutLineReader {
public:
    using Clock = std::chrono::steady_clock;

    // Printing instruments send a line in one go or a character every second or two; the slowest
    // measured sends a byte every 1.5 s. Five seconds of silence after the last byte means the
    // instrument has finished a line it did not end, not that it pauses inside one.
    static constexpr std::chrono::milliseconds FinishedGap{5000};

    // maxLine: the longest piece a line is handed out as, where it has a separator to split at.
    explicit PrintoutLineReader(std::size_t maxLine);

    // What one read delivered; lineEnded when the read ended with the line end.
    void Add(const std::string& bytes, bool lineEnded, Clock::time_point now);
    // True with the next piece to type: a whole line with its line end, a part of a long line
    // that ends at a separator, or what arrived before the instrument fell silent for
    // FinishedGap. False and line empty while a line is still arriving.
    bool Take(std::string& line, Clock::time_point now);
    // True when Take would hand something out without another read.
    bool HasLine() const { return !ready.empty(); }
    // Forgets everything, for a new connection.
    void Clear();

    // A run without any separator is no value of an instrument; past this many bytes it is
    // handed out as it stands so that a line that never ends cannot fill the memory.
    std::size_t HardLimit() const { return maxLine * 32; }

private:
    void SplitLongLine();

    std::size_t maxLine;
    std::string partial;
    std::deque<std::string> ready;
    Clock::time_point lastByte{};
};
