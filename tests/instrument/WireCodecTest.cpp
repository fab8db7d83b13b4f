// SPDX-License-Identifier: GPL-3.0-or-later
// The field codec and the reply reader on byte buffers, without a port.

#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "instrument/HexCodec.h"
#include "instrument/ReplyReader.h"

namespace {

// Runs the hex field codec and ReadReply on bytes held in memory. FromText turns a string into a
// ByteSource that hands out one byte per call and returns false once the string is used up, which
// stands for a line gone silent. ReadReply pulls from such a source into a fixed buffer, and a
// ReplyDecoder then walks the stored text field by field. The read position sits behind a shared
// pointer, so copies of one source go on from the same place.
ByteSource FromText(const std::string& bytes) {
    auto position = std::make_shared<std::size_t>(0);
    return [bytes, position](unsigned char& c) {
        if (*position >= bytes.size())
            return false; // silence after the last byte
        c = static_cast<unsigned char>(bytes[(*position)++]);
        return true;
    };
}

TEST(HexCodec, EncodesFieldsLowByteFirstInUpperCase) {
    std::string out;
    // Decimal 155 is 0x9B. The word 0x1234 becomes "3412" and the value 0x3F800000 becomes
    // "0000803F", because the lowest byte goes out first.
    Hex::AppendByte(out, 155);
    Hex::AppendWord(out, 0x1234);
    Hex::AppendValue(out, 0x3F800000);
    Hex::AppendByte(out, 0xAF);
    EXPECT_EQ(out, "9B34120000803FAF");
}

TEST(HexCodec, DecodesOnlyUpperCaseDigits) {
    // Read low byte first, the digits give 0x3F800000, the bit pattern of 1.0f. The carriage
    // return left over still counts as the end.
    ReplyDecoder good("0000803F\r");
    float value = 0;
    ASSERT_TRUE(good.GetFloat(value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(good.AtEnd());

    // In turn: a lower-case digit, a letter beyond F, a blank in place of a digit, and six digits
    // where eight are needed.
    for (const char* bad : {"0000803f\r", "0000803G\r", "000080 F\r", "000080\r"}) {
        ReplyDecoder decoder(bad);
        std::uint32_t bits;
        EXPECT_FALSE(decoder.GetValue(bits)) << bad;
    }
}

TEST(HexCodec, TextStopsAtTheFailingCharacter) {
    ReplyDecoder decoder("5452582036zz\r");
    char name[8];
    std::memset(name, 'x', sizeof name);
    // Five pairs decode to "TRX 6" before "zz" fails, so the position stays at 10, in front of the
    // bad pair. The 'x' filling shows that the terminator is written on failure too.
    EXPECT_FALSE(decoder.GetText(name, 7));
    EXPECT_STREQ(name, "TRX 6");
    EXPECT_EQ(decoder.Position(), 10u);

    ReplyDecoder whole("5452\r");
    ASSERT_TRUE(whole.GetText(name, 2));
    EXPECT_STREQ(name, "TR");
    EXPECT_TRUE(whole.AtEnd());
}

struct ReplyCase {
    const char* name;
    std::string wire;
    bool poll;
    bool received;
    std::string stored;
};

void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplyReading : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyReading, StoresTheReplyAfterTheColon) {
    const ReplyCase& c = GetParam();
    // Left unset on purpose: the failing cases compare it as well, so ReadReply must terminate it
    // whatever the outcome.
    char buffer[64];
    EXPECT_EQ(ReadReply(FromText(c.wire), c.poll, buffer, sizeof buffer), c.received);
    EXPECT_EQ(std::string(buffer), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyReading,
    testing::Values(
        ReplyCase{"NoiseBeforeTheColon", "\xFF\x13xx:1F0000\r\n", false, true, "1F0000\r"},
        ReplyCase{"LineFeedEnds", ":1F0000\n", false, true, "1F0000\n"},
        ReplyCase{"NoticeSkippedForOtherCommands", ":120109\r\n:11AB\r", false, true, "11AB\r"},
        ReplyCase{"NoticeIsThePollReply", ":120109\r\n:11AB\r", true, true, "120109\r"},
        ReplyCase{"ColonInPayloadRestarts", ":11AB:CD\r", false, true, ":CD\r"},
        ReplyCase{"CutShortFails", ":11AB", false, false, "11AB"},
        ReplyCase{"SilenceFails", "", false, false, ""},
        ReplyCase{"OnlyNoticesFail", ":120109\r\n", false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyReader, RepliesLongerThanTheBufferFail) {
    char buffer[16];
    // 15 characters and the terminating zero fill the buffer exactly.
    EXPECT_TRUE(ReadReply(FromText(":1F" + std::string(12, '0') + "\r"), false, buffer, 16));
    // Two characters, twelve zeros and the carriage return make 15; one more zero would need 17
    // places with the terminator.
    EXPECT_EQ(std::strlen(buffer), 15u);
    EXPECT_FALSE(ReadReply(FromText(":1F" + std::string(13, '0') + "\r"), false, buffer, 16));
    EXPECT_LT(std::strlen(buffer), 16u);
}

TEST(ReplyReader, EndlessNoiseOrNoticesEndTheReception) {
    for (std::string pattern : {std::string("x"), std::string(":120109\r\n")}) {
        std::size_t position = 0;
        ByteSource endless = [&](unsigned char& c) {
            c = static_cast<unsigned char>(pattern[position++ % pattern.size()]);
            return true;
        };
        char buffer[64];
        EXPECT_FALSE(ReadReply(endless, false, buffer, sizeof buffer)) << pattern;
        // The source never falls silent, so only a limit on the bytes received can end the call.
        EXPECT_LE(position, MaxReceivedFactor * sizeof buffer);
    }
}

// Arbitrary bytes either give a terminated reply inside the buffer or a failure, and decoding
// never reads past the terminator (the sanitizer build catches what the assertions cannot).
TEST(ReplyReader, ArbitraryBytesNeverOverrunTheBuffer) {
    // The fixed seed repeats the same inputs on every run.
    std::mt19937 random(4711);
    const char alphabet[] = ":\r\n0123456789ABCDEFabc\x11\x13\xFF\x00";
    for (int round = 0; round < 20000; ++round) {
        std::string wire;
        std::size_t length = random() % 200;
        for (std::size_t i = 0; i < length; ++i)
            wire += (random() % 4 == 0) ? static_cast<char>(random() % 256)
                                        : alphabet[random() % (sizeof alphabet - 1)];
        char buffer[40];
        bool received = ReadReply(FromText(wire), random() % 2 == 0, buffer, sizeof buffer);
        std::size_t stored = strnlen(buffer, sizeof buffer);
        ASSERT_LT(stored, sizeof buffer);
        if (!received)
            continue;
        // A zero byte in the wire may cut the stored text short, so the line end is checked only
        // without one.
        if (wire.find('\0') == std::string::npos) {
            ASSERT_GT(stored, 0u);
            ASSERT_TRUE(buffer[stored - 1] == '\r' || buffer[stored - 1] == '\n') << wire;
        }
        ReplyDecoder decoder(buffer);
        std::uint32_t value;
        char text[8];
        while (decoder.GetValue(value) || decoder.GetText(text, 3))
            ASSERT_LE(decoder.Position(), stored);
        // Checked again after the loop, since a failing GetText still advances over the pairs it
        // could read.
        ASSERT_LE(decoder.Position(), stored);
    }
}

} // namespace
