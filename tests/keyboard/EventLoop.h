// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting in the keyboard tests: the loop runs meanwhile (the keyboard's timers, our windows).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstddef>
#include <functional>
#include <string>

// Bound of every wait for something the server or the receiver does: generous, so that a loaded
// machine makes the tests slower, never red.
constexpr int EventBoundMs = 30000;

// Lets the loop run for the given time.
inline void RunEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// What received() returns once it holds at least the bytes (or after boundMs), with settleMs more
// so that surplus keys show too.
inline std::string ReceivedWhileRunning(const std::function<std::string()>& received,
                                        std::size_t bytes, int boundMs, int settleMs) {
    QElapsedTimer timer;
    timer.start();
    while (received().size() < bytes && timer.elapsed() < boundMs)
        RunEvents(5);
    RunEvents(settleMs);
    return received();
}
