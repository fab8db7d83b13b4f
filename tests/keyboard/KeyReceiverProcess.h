// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The receiving X client (key_receiver), which logs every key it gets into a file.

#include "tests/keyboard/EventLoop.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <string>

// Starts the receiver logging into `log` and waits until its window is up; its window id, empty
// when it did not come up.
inline std::string StartKeyReceiver(QProcess& receiver, const std::string& log) {
    receiver.start(KEY_RECEIVER, {QString::fromStdString(log)});
    QElapsedTimer timer;
    timer.start();
    while (ReadFile(log + ".ready").empty() && timer.elapsed() < EventBoundMs)
        QThread::msleep(5);
    return ReadFile(log + ".ready");
}
