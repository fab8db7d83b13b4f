// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestSupport.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

// Gives tests a temporary folder, whole-file reading and writing, and a time limit. The Watchdog
// constructor starts a thread that waits on a condition variable; the destructor sets the flag,
// wakes the thread and joins it. Flag and thread are shared by the whole file, so only one
// Watchdog may exist at a time.
TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvolin-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {
std::mutex watchdogMutex;
std::condition_variable watchdogCv;
bool watchdogDone = false;
std::thread watchdogThread;
} // namespace

Watchdog::Watchdog(int seconds) {
    watchdogDone = false;
    watchdogThread = std::thread([seconds] {
        std::unique_lock lock(watchdogMutex);
        // The predicate is also checked before sleeping, so a flag set before the thread gets here
        // is not missed. False means the time ran out.
        if (!watchdogCv.wait_for(lock, std::chrono::seconds(seconds),
                                 [] { return watchdogDone; })) {
            std::fprintf(stderr, "watchdog: test still running after %d s, aborting\n", seconds);
            std::_Exit(3);
        }
    });
}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(watchdogMutex);
        watchdogDone = true;
    }
    watchdogCv.notify_all();
    watchdogThread.join();
}
