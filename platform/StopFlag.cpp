// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StopFlag.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<long>(left.count()) : 0;
}

// One poll of fd (when there is one) beside the stop flag's descriptor.
WaitResult PollOnce(int fd, short events, int timeoutMs) {
    StopFlag& stop = InstrumentStop();
    pollfd p[2] = {{stop.WakeDescriptor(), POLLIN, 0}, {fd, events, 0}};
    const nfds_t count = fd >= 0 ? 2 : 1;
    const int n = poll(p, count, timeoutMs);
    if (stop.Requested())
        return WaitResult::Stopped;
    if (n > 0 && (p[0].revents & POLLIN) != 0) {
        // A wake-up left over from a request already taken back; the flag itself stays as it
        // is, and the next round checks it first.
        std::uint64_t count;
        (void)!read(p[0].fd, &count, sizeof count);
    }
    if (n < 0)
        return errno == EINTR ? WaitResult::TimedOut : WaitResult::Failed;
    if (n > 0 && count == 2 && (p[1].revents & (events | POLLHUP | POLLERR | POLLNVAL)) != 0)
        return WaitResult::Ready;
    return WaitResult::TimedOut;
}

} // namespace

StopFlag::StopFlag() : wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopFlag::~StopFlag() {
    if (wakeFd >= 0)
        close(wakeFd);
}

void StopFlag::Request() {
    requested.store(true);
    const std::uint64_t one = 1;
    // A full counter is still readable, so a failed write loses nothing.
    (void)!write(wakeFd, &one, sizeof one);
}

void StopFlag::Clear() {
    // Before the drain: a request that comes in between stays requested, and a wait checks the
    // flag before it polls.
    requested.store(false);
    std::uint64_t count;
    (void)!read(wakeFd, &count, sizeof count);
}

StopFlag& InstrumentStop() {
    static StopFlag flag;
    return flag;
}

WaitResult WaitForDescriptor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        if (InstrumentStop().Requested())
            return WaitResult::Stopped;
        // Again after a signal or a stale wake-up, for the time that is left.
        const WaitResult result =
            PollOnce(fd, events, static_cast<int>(RemainingMs(deadline)));
        if (result != WaitResult::TimedOut)
            return result;
        if (RemainingMs(deadline) == 0)
            return WaitResult::TimedOut;
    }
}

bool PauseUnlessStopped(unsigned long ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    return WaitForDescriptor(-1, 0, deadline) != WaitResult::Stopped;
}

