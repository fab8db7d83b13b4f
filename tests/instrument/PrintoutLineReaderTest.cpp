// SPDX-License-Identifier: GPL-3.0-or-later
// Whole printout lines: the reader on buffers, and the printout link over a real
// pseudo-terminal with a peer that sends slowly, for long or in one long line.

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "instrument/PrintoutLineReader.h"
#include "instrument/TRXLib.h"
#include "tests/instrument/SerialTestSupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = PrintoutLineReader::Clock;

// Every piece Take hands out at this moment.
std::vector<std::string> TakeAll(PrintoutLineReader& reader, Clock::time_point now) {
    std::vector<std::string> pieces;
    std::string piece;
    while (reader.Take(piece, now))
        pieces.push_back(piece);
    return pieces;
}

// "whole.fraction"; built by appending, as GCC 12 at -O3 warns wrongly about string + string.
std::string Number(int whole, int fraction) {
    std::string number = std::to_string(whole);
    number += '.';
    number += std::to_string(fraction);
    return number;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TEST(PrintoutLineReader, KeepsAPartialLineAcrossFailedReadsUntilItsLineEnd) {
    PrintoutLineReader reader(2048);
    const Clock::time_point t0{};
    reader.Add("52", false, t0);
    reader.Add("", false, t0 + 1s);
    reader.Add(".3", false, t0 + 3s);
    EXPECT_TRUE(TakeAll(reader, t0 + 4s).empty());
    reader.Add("1\r\n", true, t0 + 6s);
    EXPECT_EQ(TakeAll(reader, t0 + 6s), std::vector<std::string>{"52.31\r\n"});
    EXPECT_TRUE(TakeAll(reader, t0 + 60s).empty()) << "handed out once";
}

TEST(PrintoutLineReader, HandsOutAnUnendedLineAfterTheInstrumentFellSilent) {
    PrintoutLineReader reader(2048);
    const Clock::time_point t0{};
    reader.Add("L 52", false, t0);
    reader.Add(".31", false, t0 + 3s); // the gap counts from the last byte, not the first
    EXPECT_TRUE(TakeAll(reader, t0 + 3s + PrintoutLineReader::FinishedGap - 1ms).empty());
    EXPECT_EQ(TakeAll(reader, t0 + 3s + PrintoutLineReader::FinishedGap),
              std::vector<std::string>{"L 52.31"});
    reader.Add("", false, t0 + 20s);
    EXPECT_TRUE(TakeAll(reader, t0 + 30s).empty());
}

TEST(PrintoutLineReader, SplitsALongLineOnlyAtSeparators) {
    struct Case {
        const char* name;
        std::vector<std::string> reads; // the last one ends with the line end
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"short line unchanged", {"L 1.5\r\n"}, {"L 1.5\r\n"}},
        {"cut after the last separator within 10",
         {"1.2345 6.7", "89 3.1\r\n"},
         {"1.2345 ", "6.789 3.1\r\n"}},
        {"a token longer than the bound stays whole",
         {"12345678901234 5\r\n"},
         {"12345678901234 ", "5\r\n"}},
        {"the long token waits for its end in a later read",
         {"123456789012", "34;5\r\n"},
         {"12345678901234;", "5\r\n"}},
        {"CR LF stays together", {"123456789\r\n"}, {"123456789\r\n"}},
    };
    for (const Case& c : cases) {
        PrintoutLineReader reader(10);
        std::vector<std::string> pieces;
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            reader.Add(c.reads[i], i + 1 == c.reads.size(), Clock::time_point{});
            for (auto& p : TakeAll(reader, Clock::time_point{}))
                pieces.push_back(p);
        }
        EXPECT_EQ(pieces, c.pieces) << c.name;
    }
}

TEST(PrintoutLineReader, ARunWithoutSeparatorsIsBoundedAndClearForgetsAll) {
    PrintoutLineReader reader(10);
    const std::string run(reader.HardLimit() + 5, '7');
    reader.Add(run, false, Clock::time_point{});
    const auto pieces = TakeAll(reader, Clock::time_point{});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), reader.HardLimit());

    reader.Add("12", false, Clock::time_point{});
    reader.Clear();
    reader.Add("3\r\n", true, Clock::time_point{});
    EXPECT_EQ(TakeAll(reader, Clock::time_point{}), std::vector<std::string>{"3\r\n"});
}

TEST(PrintoutLineReader, ManyNumbersInReadsOfEveryLengthArriveWholeOnce) {
    std::string line;
    std::vector<std::string> numbers;
    for (int i = 0; line.size() < 5000; ++i) {
        numbers.push_back(Number(i, 1000 + i * 7 % 9000));
        line += numbers.back() + (i % 5 == 4 ? ";" : " ");
    }
    line += "\r\n";
    for (std::size_t readSize : {1u, 7u, 100u, 2047u, 2048u, 3000u}) {
        PrintoutLineReader reader(2048);
        std::string joined;
        for (std::size_t at = 0; at < line.size(); at += readSize) {
            reader.Add(line.substr(at, readSize), at + readSize >= line.size(),
                       Clock::time_point{});
            for (const auto& piece : TakeAll(reader, Clock::time_point{})) {
                EXPECT_LE(piece.size(), 2049u) << readSize;
                joined += piece + " ";
            }
        }
        std::string spaced = joined;
        for (char& ch : spaced)
            if (ch == ';')
                ch = ' ';
        EXPECT_EQ(Words(spaced), numbers) << readSize;
    }
}

// The printout link of TRXLib on a pseudo-terminal: what the printout cycle reads.
class PrintoutLink : public SerialTest {
protected:
    // Sends the bytes one at a time, gap apart, and reads the link until a piece arrives and
    // the peer has finished; every piece handed out meanwhile.
    std::vector<std::string> ReadSlowPrintout(unsigned long baudRate, const std::string& text,
                                              std::chrono::milliseconds gap) {
        PtyPeer peer(PortPath(2));
        TRXLib lib;
        EXPECT_TRUE(lib.ConnectPrintout(2, baudRate, 8, 0, 1));
        std::atomic<bool> sent{false};
        std::thread sender([&] {
            for (char c : text) {
                std::this_thread::sleep_for(gap);
                peer.Send(std::string(1, c));
            }
            sent = true;
        });
        std::vector<std::string> pieces;
        const auto end = Clock::now() + gap * text.size() + PrintoutLineReader::FinishedGap + 5s;
        std::string piece;
        while (Clock::now() < end && !(sent && !pieces.empty()))
            if (lib.ReadPrintoutLine(piece) == 0)
                pieces.push_back(piece);
        sender.join();
        // A second of reads more: nothing left over.
        for (int i = 0; i < 2; ++i)
            if (lib.ReadPrintoutLine(piece) == 0)
                pieces.push_back(piece);
        return pieces;
    }
};

TEST_F(PrintoutLink, BytesSlowerThanTheCharacterTimeOutArriveAsOneLine) {
    // 1.5 s between bytes, more than the second a read waits for each; no line end, so the
    // value is handed out once the instrument has been silent for the finished gap.
    EXPECT_EQ(ReadSlowPrintout(9600, "52.31", 1500ms), std::vector<std::string>{"52.31"});
}

TEST_F(PrintoutLink, ALineLongerThanTheReceptionBoundArrivesAsOneLine) {
    // At 1200 bit/s a read of the link ends after about 18 s; this line takes 30 s.
    const std::string line = "L* 52.31 a* -1.20 b* 3.40 dE 0.54\r\n";
    ASSERT_GT(line.size() * 860, 30000u);
    EXPECT_EQ(ReadSlowPrintout(1200, line, 860ms), std::vector<std::string>{line});
}

TEST_F(PrintoutLink, ALineOfFiveThousandCharactersSplitsOnlyBetweenNumbers) {
    PtyPeer peer(PortPath(1));
    TRXLib lib;
    ASSERT_TRUE(lib.ConnectPrintout(1, 9600, 8, 0, 1));
    std::string line;
    std::vector<std::string> numbers;
    for (int i = 0; line.size() < 5000; ++i) {
        numbers.push_back(Number(i % 10, 2345 + i));
        line += numbers.back() + " ";
    }
    line += "\r\n";
    std::thread sender([&] {
        for (std::size_t at = 0; at < line.size(); at += 256)
            peer.Send(line.substr(at, 256));
    });
    // The words of each piece on their own: a piece cut inside a number would show it in two.
    std::vector<std::string> words;
    std::string joined, piece;
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end && (joined.empty() || joined.back() != '\n'))
        if (lib.ReadPrintoutLine(piece) == 0) {
            EXPECT_LE(piece.size(), TRXDevice::BufferSize);
            joined += piece;
            for (auto& w : Words(piece))
                words.push_back(w);
        }
    sender.join();
    EXPECT_EQ(joined, line);
    EXPECT_EQ(words, numbers);
}

} // namespace
