// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets of the serial instrument share: COM1 leads to a pseudo-terminal whose far
// end answers every command line with the next reply taken from the input, so that the
// program's own port, framing, retries and decoding see the bytes as from a real instrument.
// Each reply is followed by an empty reply (":" CR LF), which ends any reception at once: an
// input never waits for a reply time-out, so the fuzzer stays fast and a hang is a real one.

// Our headers first: Qt's "slots" keyword would break the texts' member of that name.
#include "platform/MessageBox.h"
#include "platform/ProgramSettings.h"
#include "platform/Responder.h"
#include "text/Text.h"

#include <QApplication>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

class FuzzInstrument {
public:
    FuzzInstrument() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            std::abort();
        const std::string slave = ::ptsname(master);
        keep = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
        char folder[] = "/tmp/instrument-fuzz-XXXXXX";
        const std::string settings = std::string(::mkdtemp(folder)) + "/Tarvolin.ini";
        std::ofstream(settings) << "[Ports]\nCOM1=" << slave << "\n";
        OpenProgramSettings(settings);
        thread = std::thread([this] { Run(); });
    }

    // The replies of one input: up to 24, each up to 300 bytes. XON and XOFF are left out: the
    // terminal would stop the program's output on them, which a real line does as well.
    void Script(FuzzedDataProvider& in) {
        std::deque<std::string> script;
        for (int i = in.ConsumeIntegralInRange(0, 24); i > 0; --i) {
            std::string reply;
            for (char c : in.ConsumeRandomLengthString(300))
                if (c != 0x11 && c != 0x13)
                    reply += c;
            script.push_back(reply);
        }
        std::lock_guard lock(mutex);
        replies = std::move(script);
    }

private:
    void Run() {
        std::string line;
        while (!stop) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i)
                if (buffer[i] == '\n')
                    Answer();
        }
    }

    void Answer() {
        std::string reply;
        {
            std::lock_guard lock(mutex);
            if (!replies.empty()) {
                reply = std::move(replies.front());
                replies.pop_front();
            }
        }
        reply += ":\r\n";
        for (std::size_t done = 0; done < reply.size();) {
            const ssize_t n = ::write(master, reply.data() + done, reply.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
    }

    int master = -1;
    int keep = -1;
    std::mutex mutex;
    std::deque<std::string> replies;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Every box is answered with the same button: OK (1) as an operator who always confirms, or
// Cancel (0), which ends the instructions that repeat for as long as they are confirmed.
class AnsweringResponder : public Responder {
public:
    short answer = 1;
    short AnswerBox(const BoxRecord&) override { return answer; }
};

// The toolkit, the texts of the instrument side's messages and the responder, once.
inline AnsweringResponder& StartInstrumentFuzzing() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static AnsweringResponder responder;
    SetResponder(&responder);
    const std::string lng = TARVOLIN_SOURCE_DIR "/lng/";
    for (const char* group : {"TRXLib", "Device", "TRXSTR"})
        Text::LoadText(lng + group, 1);
    return responder;
}
