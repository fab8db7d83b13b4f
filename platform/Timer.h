// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-shot timer on the GUI thread: one expiry per Start, Stop cancels it.

#include <functional>
#include <memory>

class TimerImpl;

class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetTimeoutHdl(std::function<void(Timer*)> handler);
    void ChangeTimeout(unsigned long ms);
    unsigned long GetTimeout() const;
    void Start();
    void Stop();
    bool IsActive() const;

private:
    std::unique_ptr<TimerImpl> impl;
};
