// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stopping an instrument operation from another thread (File > Quit during a port search), and
// the waits of the serial layer that honour it: a wait blocks in poll() until its line is ready,
// its time runs out or a stop is requested, which wakes it at once.

#include <atomic>
#include <chrono>

class StopFlag {
public:
    StopFlag();
    ~StopFlag();
    StopFlag(const StopFlag&) = delete;
    StopFlag& operator=(const StopFlag&) = delete;

    // From any thread: what runs stops at its next character, bit rate or port, and every wait
    // returns at once until Clear.
    void Request();
    // Takes the request back; the owner of the operations calls it before the next one.
    void Clear();
    bool Requested() const { return requested.load(); }
    // Readable while a stop is requested, for a poll() beside the line.
    int WakeDescriptor() const { return wakeFd; }

private:
    std::atomic<bool> requested{false};
    int wakeFd = -1;
};

// The flag that every wait and every search of the instrument layer checks.
StopFlag& InstrumentStop();

enum class WaitResult { Ready, TimedOut, Stopped, Failed };

// Waits until fd has one of the poll() events (or hangs up), the deadline passes, or a stop is
// requested. Ready also for a hang-up or an error on fd, which the next read or write reports.
WaitResult WaitForDescriptor(int fd, short events, std::chrono::steady_clock::time_point deadline);
// Waits ms milliseconds unless a stop comes first; false when stopped.
bool PauseUnlessStopped(unsigned long ms);

