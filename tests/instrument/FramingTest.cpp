// SPDX-License-Identifier: GPL-3.0-or-later
// Command lines, preambles, retries and reply rules on the wire, against a scripted far end.

#include <bit>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "instrument/HexCodec.h"
#include "instrument/TRXLib.h"
#include "tests/instrument/SerialTestSupport.h"

namespace {

// Drives TRXLib over a pseudo-terminal whose far end, PtyPeer, records the lines it gets and
// answers from a script. The fixture opens the port first. A test then sets the wake state, queues
// replies and makes a call, and afterwards compares the result, the kept error state and the
// recorded lines. Order matters: the wake state decides both the preamble and whether a second
// attempt follows, and a reply must be queued before the command that takes it. Expected replies
// are built from hex digits with the low byte first, so 2.5f, which is 0x40200000, reads 00002040.
std::string Float(float value) {
    std::string out;
    Hex::AppendValue(out, std::bit_cast<std::uint32_t>(value));
    return out;
}

// The reply to RequestColour(9, 1) with the given error word digits.
std::string ColourReply(const std::string& errorWord = "0000") {
    return ":110901" + Float(52.5f) + Float(-1.25f) + Float(3.0f) + "00" + errorWord + "\r\n";
}

// The peer is declared before the library, so the far end exists when the constructor opens port 0
// and is still there when the library is destroyed.
class FramingTest : public SerialTest {
protected:
    explicit FramingTest(bool debugReport = false) : peer(PortPath(0)), lib(debugReport) {
        EXPECT_TRUE(lib.Port().Open(0, false));
        EXPECT_TRUE(lib.Port().Configure(9600, 8, 0, 1, true));
    }

    // Waits up to 200 times 5 ms, about a second, for the peer to have count lines. After that it
    // returns what there is, so the caller has to check the size itself.
    std::vector<std::string> LinesAfterwards(std::size_t count) {
        for (int i = 0; i < 200 && peer.Lines().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return peer.Lines();
    }

    PtyPeer peer;
    TRXLib lib;
};

// SendText reports success before the peer need have seen the line, hence the wait in
// LinesAfterwards. The peer's list keeps growing, so the expected size goes up by one per state
// and the newest line is the one compared.
TEST_F(FramingTest, PreambleFollowsTheWakeState) {
    const std::string poll = ";07\r\n";
    struct Case {
        int state;
        std::size_t preamble;
    };
    std::size_t sent = 0;
    // State 1 puts 150 bytes of 0xFF before the line and state 2 puts 10; states 3 and 0 send the
    // bare line.
    for (const Case& c : {Case{1, 150}, Case{2, 10}, Case{3, 0}, Case{0, 0}}) {
        lib.SetWakeState(c.state);
        ASSERT_TRUE(lib.SendText(";07"));
        auto lines = LinesAfterwards(++sent);
        ASSERT_EQ(lines.size(), sent);
        EXPECT_EQ(lines.back(), std::string(c.preamble, '\xFF') + poll) << "state " << c.state;
    }
}

// One command with its wire text. The line is given without its CR LF, which the test adds, while
// the reply is given complete. The call also checks the decoded outputs, so a wrongly decoded
// value shows up as a failed call.
struct CommandCase {
    const char* name;
    std::function<bool(TRXLib&)> call;
    std::string line;
    std::string reply;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLines : public FramingTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CommandLines, SendsTheLineAndAcceptsTheReply) {
    // State 3 sends no preamble and makes a single attempt, so the recorded list must be exactly
    // the one expected line.
    lib.SetWakeState(3);
    peer.Script({GetParam().reply});
    EXPECT_TRUE(GetParam().call(lib));
    EXPECT_EQ(peer.Lines(), std::vector<std::string>{GetParam().line + "\r\n"});
    EXPECT_TRUE(responder.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CommandLines,
    testing::Values(
        CommandCase{"Colour",
                    [](TRXLib& lib) {
                        float values[3] = {};
                        // Starts at 9 so that the 0 expected afterwards can only come from the
                        // reply.
                        std::uint8_t flag = 9;
                        return lib.RequestColour(9, 1, values, flag) && values[0] == 52.5f &&
                               values[1] == -1.25f && values[2] == 3.0f && flag == 0;
                    },
                    ";060901", ColourReply()},
        CommandCase{"DxxTemperature",
                    [](TRXLib& lib) {
                        // 16 + 80 is 96, or 60 in hex, which the request carries and the reply
                        // repeats. The next four digits, 4100, are the low byte first and give 65.
                        std::uint16_t temperature = 0;
                        return lib.RequestDxxTemperature(16 + 80, temperature) && temperature == 65;
                    },
                    ";4760", ":486041000000\r\n"},
        CommandCase{"DownloadParameters",
                    [](TRXLib& lib) { return lib.DownloadParameters(2, 1, 3, 0); }, ";1602010300",
                    ":1F0000\r\n"},
        CommandCase{"SetDxxTemperature", [](TRXLib& lib) { return lib.SetDxxTemperature(96, 55); },
                    ";49603700", ":1F0000\r\n"},
        CommandCase{"Reflection", [](TRXLib& lib) { return lib.MeasurementControl(155, 0); },
                    ";4D9B", ":1F0000\r\n"},
        CommandCase{"Mode",
                    [](TRXLib& lib) {
                        // 155 is 9B in hex and is repeated in the reply; the 9C after it is the
                        // mode, 156.
                        std::uint8_t mode = 0;
                        return lib.RequestMode(155, mode) && mode == 156;
                    },
                    ";5B9B", ":5C9B9C0000\r\n"},
        CommandCase{"InterfaceMode", [](TRXLib& lib) { return lib.SetInterfaceMode(2, 3, 5, 0); },
                    ";5A020305", ":1F0000\r\n"},
        CommandCase{"SequenceValueIgnoresCodeAndErrorWord",
                    [](TRXLib& lib) {
                        // After 7700 the reply splits into 21, 22, 3412 for 0x1234, 00002040 for
                        // 2.5f, 07 and the error word 0100. That word is 1, which fails a colour
                        // request, yet this call has to succeed.
                        std::uint8_t result = 0, after = 0, last = 0;
                        std::uint16_t word = 0;
                        float value = 0;
                        return lib.RequestSequenceValue(1, 2, result, after, word, value, last) &&
                               result == 0x21 && after == 0x22 && word == 0x1234 && value == 2.5f &&
                               last == 7;
                    },
                    ";58090102", ":77002122341200002040070100\r\n"},
        CommandCase{"TableCommand00",
                    [](TRXLib& lib) { return lib.TableCommand00(1, 0x1234, 0x10); },
                    ";D0000134121000", ":D18000\r\n"},
        CommandCase{"TableCommand05",
                    [](TRXLib& lib) {
                        // Behind D18101 and 0000 come 6400 for 100, C800 for 200 and 03 for the
                        // last byte.
                        std::uint16_t w1 = 0, w2 = 0;
                        std::uint8_t last = 0;
                        return lib.TableCommand05(2, w1, w2, last) && w1 == 100 && w2 == 200 &&
                               last == 3;
                    },
                    ";D00502", ":D1810100006400C80003\r\n"},
        CommandCase{"ChangeHandshake", [](TRXLib& lib) { return lib.ChangeHandshake(1); },
                    ";D02101", ":D18000\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The digits 0100 are the low byte first, so the error word is 1, not 256.
TEST_F(FramingTest, ANonZeroErrorWordFailsAndIsKept) {
    lib.SetWakeState(3);
    peer.Script({ColourReply("0100")});
    // The sevens occur nowhere in the reply's values, so finding one afterwards proves that the
    // failed call left the output alone.
    float values[3] = {7, 7, 7};
    std::uint8_t flag = 7;
    EXPECT_FALSE(lib.RequestColour(9, 1, values, flag));
    EXPECT_EQ(lib.ErrorWord(), 1);
    EXPECT_EQ(values[0], 7) << "outputs are written only on success";
    EXPECT_EQ(peer.Lines().size(), 1u) << "state 3 allows no second attempt";
}

// Silence gives NoReply, bytes that form no valid reply give Unreadable, and a well-formed reply
// with a non-zero error word gives ErrorWord. The good reply comes last and shows that a success
// resets the fault to None.
TEST_F(FramingTest, TheLastFailureTellsSilenceGarbageAndErrorWordApart) {
    using Fault = TRXProtokoll::ExchangeFault;
    struct Case {
        const char* what;
        std::string reply;
        Fault fault;
    };
    // Keeps the cases that never receive a complete line short.
    lib.SetReplyTimeout(200);
    for (const Case& c : {Case{"silence", "", Fault::NoReply},
                          Case{"bytes without a reply line", "\x01zz", Fault::Unreadable},
                          Case{"a reply that does not decode", ":11zz\r\n", Fault::Unreadable},
                          Case{"an error word", ColourReply("0100"), Fault::ErrorWord},
                          Case{"a good reply", ColourReply(), Fault::None}}) {
        // Set again for every case, since a failed exchange can leave another wake state behind
        // and a retry would then take the next scripted reply.
        lib.SetWakeState(3);
        peer.Script({c.reply});
        float values[3];
        std::uint8_t flag;
        EXPECT_EQ(lib.RequestColour(9, 1, values, flag), c.fault == Fault::None) << c.what;
        EXPECT_EQ(lib.LastExchangeFault(), c.fault) << c.what;
    }
}

// Lower-case hex digits do not decode. In this reply they come from -1.25f, whose digits 0000A0BF
// turn into 0000a0bf.
TEST_F(FramingTest, UndecodableRepliesAreTriedInStatesZeroTwoAndOne) {
    std::string lower = ColourReply();
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The fourth reply is good, so a fourth attempt would succeed. The failed call and the three
    // recorded lines together show that the attempts end after state 1.
    peer.Script({lower, lower, lower, ColourReply()});
    lib.SetWakeState(0);
    float values[3];
    std::uint8_t flag;
    EXPECT_FALSE(lib.RequestColour(9, 1, values, flag));
    auto lines = peer.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], ";060901\r\n");
    // The preamble lengths reveal the states: none for 0, then 10 bytes for 2, then 150 for 1.
    EXPECT_EQ(lines[1], std::string(10, '\xFF') + ";060901\r\n");
    EXPECT_EQ(lines[2], std::string(150, '\xFF') + ";060901\r\n");
    EXPECT_EQ(lib.WakeState(), 1);
}

// The notice :120109 carries status 1 and number 9. In front of a colour reply it is passed over
// within the same attempt, while PollNewMeasurement takes the same line as its answer.
TEST_F(FramingTest, NewMeasurementNoticeIsSkippedUnlessPolling) {
    lib.SetWakeState(3);
    peer.Script({":120109\r\n" + ColourReply(), ":120109\r\n"});
    float values[3] = {};
    std::uint8_t flag;
    EXPECT_TRUE(lib.RequestColour(9, 1, values, flag));
    EXPECT_EQ(values[0], 52.5f);
    std::uint8_t status = 0, number = 0;
    EXPECT_TRUE(lib.PollNewMeasurement(status, number));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(number, 9);
}

// The reply starts properly but has no line end, so the read runs into the 300 ms limit. Unlike an
// undecodable full line, this is not retried: the good second reply stays unused. The partial text
// is kept without its leading colon.
TEST_F(FramingTest, AReplyCutShortEndsInWakeStateOneWithoutRetry) {
    lib.SetWakeState(1);
    lib.SetReplyTimeout(300);
    peer.Script({":110901000028", ColourReply()});
    float values[3];
    std::uint8_t flag;
    EXPECT_FALSE(lib.RequestColour(9, 1, values, flag));
    EXPECT_EQ(peer.Lines().size(), 1u);
    EXPECT_EQ(lib.WakeState(), 1);
    EXPECT_EQ(lib.ReplyBufferText(), "110901000028");
}

// More than 3000 characters do not fit the receive buffer. The exchange must give up once the
// bound is reached, and the kept text must stay below BufferSize.
TEST_F(FramingTest, AnOverlongReplyFailsWithoutWaitingForTheTimeOut) {
    lib.SetWakeState(3);
    peer.Script({":11" + std::string(3000, '0') + "\r\n"});
    float values[3];
    std::uint8_t flag;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lib.RequestColour(9, 1, values, flag));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_LT(lib.ReplyBufferText().size(), TRXDevice::BufferSize);
}

// Code 40, 28 in hex, is sent at the old rate and gets no answer here. The port then changes to
// 19200 and sends the probe ;D024, whose reply confirms the new rate. The peer notes the rate of
// each line, which proves the order.
TEST_F(FramingTest, BitRateCodeSwitchesThePortAndProbesThere) {
    lib.SetWakeState(3);
    peer.Script({"", ":2600\r\n"});
    EXPECT_TRUE(lib.MeasurementControl(40, 1));
    EXPECT_EQ(lib.Port().BaudRate(), 19200u);
    EXPECT_EQ(peer.Lines(), (std::vector<std::string>{";4D28\r\n", ";D024\r\n"}));
    EXPECT_EQ(peer.Rates(), (std::vector<unsigned long>{9600, 19200}));
}

// With nothing scripted the probe stays unanswered. The old rate has to return both in the port
// object and on the terminal itself, or later commands would go out at a rate the instrument has
// not taken.
TEST_F(FramingTest, BitRateCodeGoesBackWhenTheProbeFails) {
    lib.SetWakeState(3);
    EXPECT_FALSE(lib.MeasurementControl(40, 0));
    EXPECT_EQ(lib.Port().BaudRate(), 9600u);
    EXPECT_EQ(peer.Settings().rate, 9600u);
    EXPECT_TRUE(responder.Boxes().empty()) << "no debug report in the program's library";
}

// Same fixture with the debug report switched on, so a failed command opens an extra box.
class DebugFramingTest : public FramingTest {
protected:
    DebugFramingTest() : FramingTest(true) {}
};

// The cut-off reply shows what the report holds: the command without its CR LF, and the received
// characters without the colon.
TEST_F(DebugFramingTest, FailedCommandShowsItsBuffers) {
    lib.SetWakeState(3);
    lib.SetReplyTimeout(200);
    peer.Script({":1109"});
    float values[3];
    std::uint8_t flag;
    EXPECT_FALSE(lib.RequestColour(9, 1, values, flag));
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Info);
    EXPECT_EQ(responder.Boxes()[0].text, "Debug message from TRXProtokoll\n\n"
                                         "SendBuffer: ;060901\nReceiveBuffer: 1109\nPosBuffer: 0");
}

// A failed white measurement shows its error before the report; a failed table command shows the
// report first.
TEST_F(DebugFramingTest, ErrorMessageAndReportComeInTheOrderOfTheCommand) {
    // One attempt per command, so the first reply goes to the white measurement and the second to
    // the table command.
    lib.SetWakeState(3);
    peer.Script({":2505\r\n", ":D18005\r\n"});
    EXPECT_FALSE(lib.MeasureWhite());
    EXPECT_FALSE(lib.TableCommand03());
    const auto& boxes = responder.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].kind, BoxKind::Message);
    EXPECT_EQ(boxes[0].title, "Instrument error");
    EXPECT_EQ(boxes[1].kind, BoxKind::Info);
    // rfind with position 0 tests for a prefix; the received text that follows is left unchecked.
    EXPECT_EQ(boxes[1].text.rfind("Debug message from TRXProtokoll\n\nSendBuffer: ;21\n", 0), 0u);
    EXPECT_EQ(boxes[2].kind, BoxKind::Info);
    EXPECT_EQ(boxes[2].text.rfind("Debug message from TRXProtokoll\n\nSendBuffer: ;D003\n", 0), 0u);
    EXPECT_EQ(boxes[3].kind, BoxKind::Message);
    EXPECT_EQ(boxes[3].title, "Scanning table");
    EXPECT_EQ(boxes[3].text, "       Table not calibrated       ");
}

} // namespace
