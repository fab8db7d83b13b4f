// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the serial tests share: the far end of a pseudo-terminal played from a script, trxsim as
// a child process, and a fixture that maps COM1..COM4 to paths in a temporary folder.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Responder.h"
#include "tests/support/TestSupport.h"

// The far end of a pseudo-terminal, played by a thread: every line the program sends (all bytes
// up to and including LF, preamble included) is recorded and answered with the next scripted
// reply; an empty reply or an empty script leaves the line silent.
class PtyPeer {
public:
    explicit PtyPeer(const std::string& linkPath);
    ~PtyPeer();

    void Script(std::vector<std::string> replies);
    // Sends bytes at once, outside the script.
    void Send(const std::string& bytes);
    std::vector<std::string> Lines() const;
    // Rate, data bits, parity ('N', 'O', 'E'), stop bits and XON/XOFF that the program set.
    struct Line {
        unsigned long rate;
        int dataBits;
        char parity;
        int stopBits;
        bool xonXoffIn;
        bool xonXoffOut;
    };
    Line Settings() const;
    // Rates at which the lines were received.
    std::vector<unsigned long> Rates() const;

private:
    void Run();

    int master = -1;
    int keep = -1;
    std::string link;
    mutable std::mutex mutex;
    std::deque<std::string> replies;
    std::vector<std::string> lines;
    std::vector<unsigned long> rates;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// trxsim on its own pseudo-terminal behind linkPath, with a log of the command lines it got.
class SimProcess {
public:
    SimProcess(const std::string& linkPath, const std::vector<std::string>& args);
    ~SimProcess();
    // "rate preamble-bytes command" per received line.
    std::vector<std::string> Log() const;
    // Only the commands of the log, in order.
    std::vector<std::string> Commands() const;
    // The operator measures a sample.
    void Measure() const;

private:
    int pid = -1;
    std::string logPath;
};

// COM1..COM4 lead to <temp>/COM1..COM4, which exist only while a peer or trxsim links them.
class SerialTest : public testing::Test {
protected:
    SerialTest();
    ~SerialTest() override;
    std::string PortPath(int port) const;

    Watchdog watchdog{120};
    TempDir dir;
    ScriptedResponder responder;
};
