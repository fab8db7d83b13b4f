// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

// Shows the widget, gives it the focus and waits until the toolkit reports it active (the
// report comes late on X, and later still on a loaded machine).
inline bool ActivateWindow(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    QElapsedTimer timer;
    timer.start();
    while (QGuiApplication::focusWindow() != widget.windowHandle() && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return QGuiApplication::focusWindow() == widget.windowHandle();
}
