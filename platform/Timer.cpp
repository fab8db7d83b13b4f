// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Timer.h"

#include <QTimer>

class TimerImpl {
public:
    QTimer timer;
    std::function<void(Timer*)> handler;
};

Timer::Timer() : impl(std::make_unique<TimerImpl>()) {
    impl->timer.setSingleShot(true);
    impl->timer.setTimerType(Qt::PreciseTimer);
    // The handler is looked up at expiry, so it may be set or replaced after Start. The timer
    // lives in impl, so the connection ends with this object.
    QObject::connect(&impl->timer, &QTimer::timeout, [this] {
        if (impl->handler)
            impl->handler(this);
    });
}

Timer::~Timer() = default;

void Timer::SetTimeoutHdl(std::function<void(Timer*)> handler) {
    impl->handler = std::move(handler);
}
void Timer::ChangeTimeout(unsigned long ms) {
    // On a running timer Qt starts the count again with the new interval.
    impl->timer.setInterval(static_cast<int>(ms));
}
unsigned long Timer::GetTimeout() const {
    return static_cast<unsigned long>(impl->timer.interval());
}
void Timer::Start() {
    // Starting a running timer begins its full interval anew.
    impl->timer.start();
}
void Timer::Stop() {
    impl->timer.stop();
}
bool Timer::IsActive() const {
    return impl->timer.isActive();
}
