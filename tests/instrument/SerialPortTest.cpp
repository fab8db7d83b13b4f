// SPDX-License-Identifier: GPL-3.0-or-later
// SerialPort over real pseudo-terminals.

#include <chrono>
#include <string>
#include <thread>

#include "instrument/SerialPort.h"
#include "platform/ProgramSettings.h"
#include "platform/SerialLine.h"
#include "platform/StopFlag.h"
#include "tests/instrument/SerialTestSupport.h"

namespace {

using SerialPortTest = SerialTest;

// Checks SerialPort and the SerialLine beneath it on pseudo-terminals: port names, device paths,
// opening, line settings, writing and timed reads. A test creates a PtyPeer at a port's path,
// opens the port by its number counted from 0, and usually configures it before moving bytes.
// Reads return 0 on success and 1 when the time runs out or the port is closed. Timing checks
// allow a little less than the nominal wait and much more above it, so a busy machine does not
// fail them.
TEST(SerialPortName, NamesOnlyTheFourPorts) {
    std::string name = "untouched";
    EXPECT_TRUE(SerialPort::PortName(0, name));
    EXPECT_EQ(name, "COM1");
    EXPECT_TRUE(SerialPort::PortName(3, name));
    EXPECT_EQ(name, "COM4");
    // Reset so that the refused numbers 4 and -1 can be seen to leave the output string alone.
    name = "untouched";
    EXPECT_FALSE(SerialPort::PortName(4, name));
    EXPECT_FALSE(SerialPort::PortName(-1, name));
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(SerialPort::PortCount(), 4);
}

// The new settings file names COM2 alone. A port without an entry falls back to /dev/ttyS with its
// index, so index 0 gives ttyS0 and index 3 gives ttyS3.
TEST_F(SerialPortTest, PortsMapToDevicesThroughTheSettings) {
    EXPECT_EQ(SerialLine::PortDevicePath(2), PortPath(2));
    WriteFile(dir.File("other.ini"), "[Ports]\r\nCOM2=/dev/ttyUSB0\r\n");
    OpenProgramSettings(dir.File("other.ini"));
    EXPECT_EQ(SerialLine::PortDevicePath(0), "/dev/ttyS0");
    EXPECT_EQ(SerialLine::PortDevicePath(1), "/dev/ttyUSB0");
    EXPECT_EQ(SerialLine::PortDevicePath(3), "/dev/ttyS3");
}

// SerialPort tells just that the open failed; the reason comes from SerialLine, which separates a
// plain file from a path where nothing exists.
TEST_F(SerialPortTest, OnlyTerminalsOpen) {
    WriteFile(PortPath(0), "not a terminal");
    SerialPort port(2048);
    EXPECT_FALSE(port.Open(0, false));
    EXPECT_FALSE(port.IsOpen());
    SerialLine line;
    EXPECT_FALSE(line.Open(PortPath(0)));
    EXPECT_EQ(line.OpenFailure(), SerialOpenFailure::NotATerminal);
    EXPECT_FALSE(line.Open(PortPath(1)));
    EXPECT_EQ(line.OpenFailure(), SerialOpenFailure::Missing);
}

TEST_F(SerialPortTest, MissingPortGivesTheMessageOnlyWhenAsked) {
    SerialPort port(2048);
    EXPECT_FALSE(port.Open(1, false));
    EXPECT_TRUE(responder.Boxes().empty());
    EXPECT_FALSE(port.Open(1, true));
    EXPECT_FALSE(port.IsOpen());
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Info);
    EXPECT_EQ(responder.Boxes()[0].text.rfind("COM2 (" + PortPath(1) + "): no such device", 0), 0u)
        << responder.Boxes()[0].text;
}

// The hold applies even between two objects of one process. It ends with Close, after which the
// same port opens normally.
TEST_F(SerialPortTest, APortHeldByAnotherIsRefused) {
    PtyPeer peer(PortPath(0));
    SerialLine other;
    ASSERT_TRUE(other.Open(PortPath(0)));
    SerialPort port(2048);
    EXPECT_FALSE(port.Open(0, true));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(responder.Boxes().size(), 1u);
    SerialLine third;
    EXPECT_FALSE(third.Open(PortPath(0)));
    EXPECT_EQ(third.OpenFailure(), SerialOpenFailure::Busy);
    other.Close();
    EXPECT_TRUE(port.Open(0, false));
}

TEST_F(SerialPortTest, OpeningAnotherPortClosesTheFirst) {
    PtyPeer first(PortPath(0)), second(PortPath(1));
    SerialPort port(2048);
    ASSERT_TRUE(port.Open(0, false));
    ASSERT_TRUE(port.Open(1, false));
    EXPECT_EQ(port.PortNumber(), 1);
    // A second opener acts as the test for a hold: it gets COM1, which the port has let go, and is
    // refused COM2, which the port now has.
    SerialLine probe;
    EXPECT_TRUE(probe.Open(PortPath(0))) << "COM1 still held";
    EXPECT_FALSE(SerialLine().Open(PortPath(1)));
}

TEST_F(SerialPortTest, ConfigureSetsTheLine) {
    PtyPeer peer(PortPath(0));
    SerialPort port(2048);
    ASSERT_TRUE(port.Open(0, false));
    struct Case {
        unsigned long rate;
        int bits, parity, stop;
        bool handshake;
        int expectedStop;
    };
    // The last case gives 0 for the stop bits and expects one stop bit on the line; 1 and 2 stand
    // for themselves.
    for (const Case& c : {Case{9600, 8, 0, 1, true, 1}, Case{1200, 7, 2, 1, false, 1},
                          Case{28800, 8, 1, 2, false, 2}, Case{300, 8, 5, 0, false, 1}}) {
        ASSERT_TRUE(port.Configure(c.rate, c.bits, c.parity, c.stop, c.handshake));
        // A pseudo-terminal always keeps 8 data bits without parity, so only the rest of the
        // frame can be seen from its far end.
        PtyPeer::Line line = peer.Settings();
        EXPECT_EQ(line.rate, c.rate);
        EXPECT_EQ(line.stopBits, c.expectedStop) << c.rate;
        EXPECT_EQ(line.xonXoffIn, c.handshake);
        EXPECT_EQ(line.xonXoffOut, c.handshake);
        EXPECT_EQ(port.BaudRate(), c.rate);
    }
    // Nine data bits are refused, and the rate stays at 300 from the last case that was accepted.
    EXPECT_FALSE(port.Configure(9600, 9, 0, 1, false));
    EXPECT_EQ(port.BaudRate(), 300u) << "a refused setting is not remembered";
}

// Write throws away input that came before the command, so an old reply cannot be taken for the
// new one.
TEST_F(SerialPortTest, WriteNeedsAnOpenPortAndDiscardsUnreadInput) {
    PtyPeer peer(PortPath(0));
    SerialPort port(2048);
    EXPECT_FALSE(port.Write(";07\r\n", 5));
    ASSERT_TRUE(port.Open(0, false));
    ASSERT_TRUE(port.Configure(9600, 8, 0, 1, false));
    peer.Send("stale");
    // Gives the stale bytes time to reach the input queue; arriving after the write, they would be
    // read in place of the X.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    peer.Script({"X"});
    ASSERT_TRUE(port.Write(";07\r\n", 5));
    unsigned char c = 0;
    EXPECT_EQ(port.ReadByte(c, 1000), 0);
    EXPECT_EQ(c, 'X');
    EXPECT_EQ(peer.Lines(), std::vector<std::string>{";07\r\n"});
}

// A line that ends in time returns 0 and keeps its CR LF. If the line falls silent first, the
// result is 1 and the characters read so far are still handed over.
TEST_F(SerialPortTest, ReadLineDropsXonXoffAndStopsAtTheTerminatorOrSilence) {
    PtyPeer peer(PortPath(0));
    SerialPort port(2048);
    ASSERT_TRUE(port.Open(0, false));
    // Without XON/XOFF on the line the terminal passes 0x11 and 0x13 through to the reader.
    ASSERT_TRUE(port.Configure(9600, 8, 0, 1, false));
    std::string text;
    peer.Send("12.5\x13\r\n");
    EXPECT_EQ(port.ReadLine(text, 1000, '\n'), 0);
    EXPECT_EQ(text, "12.5\r\n");

    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, \x11 and the 2 would be read as \x112.
    peer.Send("1\x11"
              "2.5");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.ReadLine(text, 300, '\n'), 1);
    EXPECT_EQ(text, "12.5");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(280));
}

// Silence and a closed port give the same result, 1. A time-out is no reason to close, so the port
// must still be open afterwards.
TEST_F(SerialPortTest, ReadByteOnASilentLineTimesOut) {
    PtyPeer peer(PortPath(0));
    SerialPort port(2048);
    unsigned char c;
    EXPECT_EQ(port.ReadByte(c, 10), 1) << "closed port";
    ASSERT_TRUE(port.Open(0, false));
    ASSERT_TRUE(port.Configure(9600, 8, 0, 1, true));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.ReadByte(c, 1000), 1);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(990));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    EXPECT_TRUE(port.IsOpen());
}

// A byte that comes while a read waits ends the wait at once.
TEST_F(SerialPortTest, AByteThatComesDuringAWaitEndsItAtOnce) {
    PtyPeer peer(PortPath(0));
    SerialPort port(2048);
    ASSERT_TRUE(port.Open(0, false));
    ASSERT_TRUE(port.Configure(9600, 8, 0, 1, false));
    unsigned char c;
    // Sends from a second thread, as the main thread is blocked in ReadByte by then.
    std::thread sender([&peer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peer.Send("A");
    });
    auto start = std::chrono::steady_clock::now();
    const int result = port.ReadByte(c, 5000);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Joined before the ASSERT below, which leaves the function on failure; destroying a thread
    // that is still joinable would end the whole program.
    sender.join();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(c, 'A');
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
}

// Reopen takes no arguments, so the port number and the full line setting have to survive Close.
// Rate, stop bits and handshake are read from the far end; data bits and parity are asked of the
// port, since the pseudo-terminal does not show them.
TEST_F(SerialPortTest, ReopenRestoresTheRememberedLine) {
    PtyPeer peer(PortPath(2));
    SerialPort port(2048);
    ASSERT_TRUE(port.Open(2, false));
    ASSERT_TRUE(port.Configure(19200, 7, 1, 2, true));
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    ASSERT_TRUE(port.Reopen());
    PtyPeer::Line line = peer.Settings();
    EXPECT_EQ(line.rate, 19200u);
    EXPECT_EQ(line.stopBits, 2);
    EXPECT_TRUE(line.xonXoffIn);
    EXPECT_EQ(port.DataBits(), 7);
    EXPECT_EQ(port.ParityCode(), 1);
}

} // namespace
