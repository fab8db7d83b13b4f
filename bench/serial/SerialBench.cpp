// SPDX-License-Identifier: GPL-3.0-or-later
// Time of a poll and of a colour request against trxsim pacing its bytes at 9600 bit/s, next
// to the time their bytes need on the wire, and the wake-ups and CPU time of the waiting thread
// per poll with the serial waits blocking.
// Prints the figures; asserts nothing.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "instrument/TRXLib.h"
#include "platform/ProgramSettings.h"
#include "platform/StopFlag.h"

extern char** environ;

namespace {

constexpr double BitsPerCharacter = 10; // 8N1
constexpr double Rate = 9600;

// Bytes on the wire of the last exchange: preamble, command line, then the reply up to its CR.
double WireMs(const TRXLib& lib, int wakeState, unsigned long baud) {
    std::size_t preamble = wakeState == 1 ? baud / 64 : wakeState == 2 ? 10 : 0;
    std::size_t sent = preamble + lib.CommandBufferText().size() + 2;
    std::size_t received = 1 + lib.ReplyBufferText().size();
    return static_cast<double>(sent + received) * BitsPerCharacter * 1000.0 / Rate;
}

struct Figures {
    std::vector<double> measured, wire;
    void Print(const char* name) const {
        std::vector<double> m = measured;
        std::sort(m.begin(), m.end());
        double wireMs = wire.front();
        std::printf("%-16s median %7.1f ms  min %7.1f ms  max %7.1f ms  wire %7.1f ms  "
                    "ratio %.3f\n",
                    name, m[m.size() / 2], m.front(), m.back(), wireMs, m[m.size() / 2] / wireMs);
    }
};

// Voluntary context switches (each one a wake-up after a wait) and CPU time of this thread.
struct ThreadUsage {
    long wakeUps;
    double cpuMs;
    static ThreadUsage Now() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
        return {usage.ru_nvcsw, ms(usage.ru_utime) + ms(usage.ru_stime)};
    }
};

// Polls the idle instrument (a 1 s time-out of the program's poll rhythm is not involved: the
// reply comes at once) and prints wake-ups and CPU time per poll.
void PollUsage(TRXLib& lib, int rounds, const char* name) {
    const ThreadUsage before = ThreadUsage::Now();
    int done = 0;
    for (; done < rounds; ++done) {
        std::uint8_t status, number;
        if (!lib.PollNewMeasurement(status, number))
            break;
    }
    const ThreadUsage after = ThreadUsage::Now();
    if (done > 0)
        std::printf("%-28s %6.1f wake-ups per poll  %6.2f ms CPU per poll  (%d polls)\n", name,
                    static_cast<double>(after.wakeUps - before.wakeUps) / done,
                    (after.cpuMs - before.cpuMs) / done, done);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    int rounds = argc > 1 ? std::atoi(argv[1]) : 20;

    char folder[] = "/tmp/tarvolin-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    std::string link = std::string(folder) + "/COM1", ini = std::string(folder) + "/bench.ini";
    std::ofstream(ini) << "[Ports]\r\nCOM1=" << link << "\r\n";
    OpenProgramSettings(ini);

    int out[2];
    if (pipe(out) != 0)
        return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> args = {TRXSIM_PATH, "--pace", "--measurements",
                                     "1000000",   "--link", link};
    std::vector<char*> argvSim;
    for (auto& a : args)
        argvSim.push_back(a.data());
    argvSim.push_back(nullptr);
    pid_t sim;
    if (posix_spawn(&sim, argvSim[0], &actions, nullptr, argvSim.data(), environ) != 0)
        return 1;
    close(out[1]);
    for (char c; read(out[0], &c, 1) == 1 && c != '\n';)
        ;

    TRXLib lib;
    if (!lib.CheckPort(0)) {
        std::fprintf(stderr, "no instrument\n");
        kill(sim, SIGTERM);
        return 1;
    }
    std::printf("trxsim pacing at %.0f bit/s, wake state %d, %d rounds\n", Rate, lib.WakeState(),
                rounds);
    Figures poll, colour;
    for (int i = 0; i < rounds; ++i) {
        std::uint8_t status, number, flag;
        float values[3];
        int state = lib.WakeState();
        auto start = std::chrono::steady_clock::now();
        bool ok = lib.PollNewMeasurement(status, number);
        auto middle = std::chrono::steady_clock::now();
        if (!ok)
            break;
        poll.measured.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        poll.wire.push_back(WireMs(lib, state, lib.Port().BaudRate()));
        state = lib.WakeState();
        start = std::chrono::steady_clock::now();
        ok = lib.RequestColour(number, 0, values, flag);
        auto end = std::chrono::steady_clock::now();
        if (!ok)
            break;
        colour.measured.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        colour.wire.push_back(WireMs(lib, state, lib.Port().BaudRate()));
    }
    if (!poll.measured.empty() && !colour.measured.empty()) {
        poll.Print("poll ;07");
        colour.Print("colour ;06");
    }
    PollUsage(lib, rounds, "blocking waits");
    lib.ClosePort();
    kill(sim, SIGTERM);
    waitpid(sim, nullptr, 0);
    CloseProgramSettings();
    unlink(ini.c_str());
    rmdir(folder);
    return 0;
}
