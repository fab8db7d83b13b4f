// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/PrintoutLineReader.h"

#include <algorithm>

bool IsPrintoutSeparator(unsigned char c) {
    return c < 32 || c == ' ' || c == ':' || c == ';' || c >= 128;
}

namespace {

bool IsSeparator(char c) {
    return IsPrintoutSeparator(static_cast<unsigned char>(c));
}

} // namespace

PrintoutLineReader::PrintoutLineReader(std::size_t maxLine)
    : maxLine(std::max<std::size_t>(maxLine, 1)) {}

void PrintoutLineReader::Add(const std::string& bytes, bool lineEnded, Clock::time_point now) {
    if (!bytes.empty())
        lastByte = now;
    partial += bytes;
    SplitLongLine();
    if (lineEnded && !partial.empty()) {
        ready.push_back(std::move(partial));
        partial.clear();
    }
}

// Cuts pieces of at most maxLine bytes off the front, each after its last separator. A token
// longer than maxLine stays whole and ends its piece at the separator after it.
void PrintoutLineReader::SplitLongLine() {
    while (partial.size() > maxLine) {
        std::size_t cut = std::string::npos;
        for (std::size_t i = maxLine; i-- > 0;)
            if (IsSeparator(partial[i])) {
                cut = i + 1;
                break;
            }
        if (cut == std::string::npos) {
            const auto next = std::find_if(partial.begin() + static_cast<std::ptrdiff_t>(maxLine),
                                           partial.end(), IsSeparator);
            if (next != partial.end())
                cut = static_cast<std::size_t>(next - partial.begin()) + 1;
            else if (partial.size() >= HardLimit())
                cut = HardLimit();
            else
                return; // the token goes on in the next read
        }
        // A separator that ends the piece may be the CR of CR LF: keep the pair together.
        if (cut < partial.size() && partial[cut - 1] == '\r' && partial[cut] == '\n')
            ++cut;
        ready.push_back(partial.substr(0, cut));
        partial.erase(0, cut);
    }
}

bool PrintoutLineReader::Take(std::string& line, Clock::time_point now) {
    line.clear();
    if (ready.empty() && !partial.empty() && now - lastByte >= FinishedGap) {
        ready.push_back(std::move(partial));
        partial.clear();
    }
    if (ready.empty())
        return false;
    line = std::move(ready.front());
    ready.pop_front();
    return true;
}

void PrintoutLineReader::Clear() {
    partial.clear();
    ready.clear();
    lastByte = {};
}
