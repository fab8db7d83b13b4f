// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FirstPaint.h"

#include "platform/WindowBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Sees the first paint of a widget, then removes itself.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> then)
        : QObject(widget), then(std::move(then)) {
        widget->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            // With an empty function, as WaitUntilPainted passes, the watch stays alive so that
            // the waiting loop can still read painted.
            if (then) {
                // After the paint has been handled, outside the widget's own event.
                QTimer::singleShot(0, parent(), [call = std::move(then)] { call(); });
                then = nullptr;
                // The watch may go before the queued call runs, because the timer's context is the
                // widget, not the watch; if the widget goes first, the call is dropped.
                deleteLater();
            }
        }
        return false;
    }

private:
    std::function<void()> then;
};

} // namespace

bool WaitUntilPainted(Window& window, int maxMilliseconds) {
    QWidget* widget = window.Widget();
    if (!widget)
        return false;
    // Events handled in the loop may destroy the widget and with it the watch, its child; the
    // QPointer then turns null, which ends the loop with false.
    QPointer<PaintWatch> watch = new PaintWatch(widget, nullptr);
    widget->update();
    QElapsedTimer elapsed;
    elapsed.start();
    while (watch && !watch->painted && elapsed.elapsed() < maxMilliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const bool painted = watch && watch->painted;
    // Without a function the watch does not remove itself; after a timeout it would go on
    // filtering.
    delete watch.data();
    return painted;
}

void WhenPainted(Window& window, std::function<void()> then) {
    QWidget* widget = window.Widget();
    if (!widget)
        return;
    new PaintWatch(widget, std::move(then));
    widget->update();
}
