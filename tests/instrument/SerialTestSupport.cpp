// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/instrument/SerialTestSupport.h"

#include "tests/support/ChildProcess.h"

#include <asm/termbits.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ProgramSettings.h"
#include "text/Text.h"

namespace {

// Returns the master, or -1 if it can't be made ready, in which case keep and path stay as they
// were. The slave end is opened here too and held in keep: on Linux a master with no open slave
// reports a hang-up, so without it the peer would lose its terminal each time the program closed
// the port.
int OpenPty(int& keep, std::string& path) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return -1;
    path = ptsname(master);
    keep = open(path.c_str(), O_RDWR | O_NOCTTY);
    return master;
}

// On Linux this ioctl on a master answers with the slave's settings, so the result is the rate the
// program chose. termios2 holds it as a plain number, and the zeroed struct yields 0 if the call
// fails.
unsigned long MasterRate(int master) {
    termios2 tio{};
    ioctl(master, TCGETS2, &tio);
    return tio.c_ospeed;
}

} // namespace

PtyPeer::PtyPeer(const std::string& linkPath) : link(linkPath) {
    std::string path;
    master = OpenPty(keep, path);
    // symlink does not replace an existing name, so two peers can't share a path at the same time.
    if (master < 0 || keep < 0 || symlink(path.c_str(), link.c_str()) != 0)
        ADD_FAILURE() << "no pseudo-terminal";
    // Started last, because Run reads master without a lock.
    thread = std::thread([this] { Run(); });
}

PtyPeer::~PtyPeer() {
    stop = true;
    // Run uses master until it sees stop, at most one 10 ms poll later when idle, so the join has
    // to come before the descriptors are closed.
    thread.join();
    unlink(link.c_str());
    close(keep);
    close(master);
}

// Replaces whatever replies were left over. Lines and rates already recorded stay.
void PtyPeer::Script(std::vector<std::string> script) {
    std::lock_guard lock(mutex);
    replies.assign(script.begin(), script.end());
}

// The master is non-blocking, so a full buffer gives a short count or -1, and either fails the
// expectation.
void PtyPeer::Send(const std::string& bytes) {
    ssize_t n = write(master, bytes.data(), bytes.size());
    EXPECT_EQ(n, static_cast<ssize_t>(bytes.size()));
}

std::vector<std::string> PtyPeer::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

std::vector<unsigned long> PtyPeer::Rates() const {
    std::lock_guard lock(mutex);
    return rates;
}

PtyPeer::Line PtyPeer::Settings() const {
    termios2 tio{};
    ioctl(master, TCGETS2, &tio);
    Line line{};
    line.rate = tio.c_ospeed;
    // CSIZE covers bits 4 and 5, and CS5 is zero: CS8 is 0x30, shifted to 3, which gives 8.
    line.dataBits = 5 + static_cast<int>((tio.c_cflag & CSIZE) >> 4);
    line.parity = !(tio.c_cflag & PARENB) ? 'N' : (tio.c_cflag & PARODD) ? 'O' : 'E';
    line.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    // IXOFF lets the terminal send XON/XOFF to pause its peer, while IXON makes it obey those it
    // receives.
    line.xonXoffIn = tio.c_iflag & IXOFF;
    line.xonXoffOut = tio.c_iflag & IXON;
    return line;
}

void PtyPeer::Run() {
    // Outlives a single read, so a line split over several reads is still recorded whole.
    std::string pending;
    while (!stop) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        for (ssize_t i = 0; i < n; ++i) {
            pending += buffer[i];
            if (buffer[i] != '\n')
                continue;
            std::string reply;
            {
                // One lock covers line, rate and reply, so the n-th rate belongs to the n-th line.
                // The write happens after it is released.
                std::lock_guard lock(mutex);
                lines.push_back(pending);
                rates.push_back(MasterRate(master));
                if (!replies.empty()) {
                    reply = replies.front();
                    replies.pop_front();
                }
            }
            pending.clear();
            if (!reply.empty() && write(master, reply.data(), reply.size()) < 0)
                ADD_FAILURE() << "peer write failed";
        }
    }
}

// Returns once the simulator has written its first line or has closed its output by ending.
SimProcess::SimProcess(const std::string& linkPath, const std::vector<std::string>& args)
    : logPath(linkPath + ".log") {
    std::vector<std::string> all = {TRXSIM_PATH, "--link", linkPath, "--log", logPath};
    all.insert(all.end(), args.begin(), args.end());
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    // Taken before the fork, since getpid in the child would give the child's own number.
    const int parent = getpid();
    pid = fork();
    if (pid == 0) {
        EndWithParent(parent);
        dup2(out[1], 1);
        close(out[0]);
        // These pointers lead into the strings of all, which must stay unchanged until execv.
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // _exit skips the test program's exit handlers and leaves its copied stdio buffers
        // unflushed.
        _exit(127);
    }
    // With this copy open, the read below would not see end of file if the child died early, and
    // would hang.
    close(out[1]);
    // The first line is the terminal's path, written once the link exists.
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        ;
    close(out[0]);
}

SimProcess::~SimProcess() {
    // pid is -1 after a failed pipe or fork, and kill(-1) would signal every process the user may
    // signal.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    unlink(logPath.c_str());
}

std::vector<std::string> SimProcess::Log() const {
    std::istringstream in(ReadFile(logPath));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Cuts rate and preamble count: "9600 150 ;D024" becomes ";D024". A line without a semicolon would
// make substr throw.
std::vector<std::string> SimProcess::Commands() const {
    std::vector<std::string> commands;
    for (const auto& line : Log())
        commands.push_back(line.substr(line.find(';')));
    return commands;
}

void SimProcess::Measure() const {
    kill(pid, SIGUSR1);
    // The simulator takes the signal in its loop, well within this.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

SerialTest::SerialTest() {
    std::string ini = dir.File("Tarvolin.ini");
    std::string content = "[Ports]\r\n";
    for (int port = 0; port < 4; ++port)
        content += "COM" + std::to_string(port + 1) + "=" + PortPath(port) + "\r\n";
    WriteFile(ini, content);
    OpenProgramSettings(ini);
    Text::FreeResources();
    Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/Device", 1);
    Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/TRXLib", 1);
}

SerialTest::~SerialTest() {
    CloseProgramSettings();
    Text::FreeResources();
}

// port counts from 0 and the names from 1, so port 0 is COM1.
std::string SerialTest::PortPath(int port) const {
    return dir.File("COM" + std::to_string(port + 1));
}
