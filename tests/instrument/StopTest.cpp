// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping the serial layer from another thread, and waits that block without dispatching
// events.

#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "instrument/SerialPort.h"
#include "instrument/TRXDevice.h"
#include "platform/SerialLine.h"
#include "platform/StopFlag.h"
#include "tests/instrument/SerialTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

class StopTest : public SerialTest {
protected:
    ~StopTest() override {
        if (stopper.joinable())
            stopper.join();
        InstrumentStop().Clear();
    }
    // Requests the stop from another thread after the delay, as the GUI thread would.
    void StopAfter(std::chrono::milliseconds delay) {
        stopper = std::thread([delay] {
            std::this_thread::sleep_for(delay);
            InstrumentStop().Request();
        });
    }

    std::thread stopper;
};

TEST_F(StopTest, AStopEndsAWaitForTheLineAtOnceAndClearingItGivesTheLineBack) {
    PtyPeer peer(PortPath(0));
    SerialPort port(2048);
    ASSERT_TRUE(port.Open(0, false));
    ASSERT_TRUE(port.Configure(9600, 8, 0, 1, false));
    unsigned char c;
    StopAfter(std::chrono::milliseconds(100));
    const auto start = Clock::now();
    EXPECT_EQ(port.ReadByte(c, 30000), 1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "the wait ran on after the stop";
    stopper.join();

    // While the stop lasts nothing is written, and a buffered byte is not read.
    EXPECT_TRUE(port.Write("x\n", 2)); // the port takes the call; the line must not
    peer.Send("A");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(port.ReadByte(c, 200), 1);
    InstrumentStop().Clear();
    ASSERT_EQ(port.ReadByte(c, 2000), 0);
    EXPECT_EQ(c, 'A');
    EXPECT_TRUE(port.Write(";07\r\n", 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(peer.Lines(), (std::vector<std::string>{";07\r\n"}));
}

TEST_F(StopTest, AWaitDispatchesNoEvents) {
    PtyPeer peer(PortPath(0));
    SerialPort port(2048);
    ASSERT_TRUE(port.Open(0, false));
    ASSERT_TRUE(port.Configure(9600, 8, 0, 1, false));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    unsigned char c;
    EXPECT_EQ(port.ReadByte(c, 300), 1);
    EXPECT_TRUE(PauseUnlessStopped(100));
    EXPECT_EQ(ticks, 0);
}

// A search of four silent ports takes about a minute (every bit rate waits out its probe); a
// stop ends it at the next character, leaves every port closed and shows nothing.
TEST_F(StopTest, AStopEndsAPortSearchAndLeavesThePortsClosed) {
    std::vector<std::unique_ptr<PtyPeer>> peers;
    for (int i = 0; i < SerialPort::PortCount(); ++i)
        peers.push_back(std::make_unique<PtyPeer>(PortPath(i)));
    TRXDevice device;
    int found = 99;
    StopAfter(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    EXPECT_FALSE(device.SearchPorts(1, found));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "the search ran on after the stop";
    EXPECT_EQ(found, -1);
    EXPECT_FALSE(device.Port().IsOpen());
    for (int i = 0; i < SerialPort::PortCount(); ++i)
        EXPECT_TRUE(SerialLine().Open(PortPath(i))) << "COM" << i + 1 << " still held";
    EXPECT_TRUE(peers[1]->Lines().size() >= 1u) << "the preferred port was not tried first";
    EXPECT_TRUE(peers[0]->Lines().empty());
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(StopTest, APauseEndsAtItsTimeOrAtTheStop) {
    const auto start = Clock::now();
    EXPECT_TRUE(PauseUnlessStopped(150));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(150));

    StopAfter(std::chrono::milliseconds(50));
    EXPECT_FALSE(PauseUnlessStopped(30000));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

} // namespace
