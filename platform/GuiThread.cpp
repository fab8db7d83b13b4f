// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GuiThread.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// The work waits in a queue of our own, under our own mutex, and an eventfd wakes the GUI
// thread's event loop: nothing crosses between the threads through the toolkit's event queue,
// whose locks the thread sanitizer cannot see (the toolkit is not built with it).
struct Posted {
    unsigned generation;
    std::function<void()> work;
};

// Never destroyed: a worker may still wait on them when the program exits (an X server that
// went away ends the program from inside the event loop).
std::mutex& callsMutex = *new std::mutex;
std::condition_variable& callsDone = *new std::condition_variable;
std::deque<Posted>& queue = *new std::deque<Posted>;
bool callsClosed = false;
// Work posted before the calls were closed never runs once they are open again.
unsigned callsGeneration = 0;

// One call that another thread waits for.
struct PendingCall {
    bool running = false;
    bool done = false;
};

int wakeFd = -1;
QSocketNotifier* wakeNotifier = nullptr; // on the GUI thread, from the first OpenGuiCalls on

void RunPosted() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
    for (;;) {
        Posted next;
        {
            std::lock_guard lock(callsMutex);
            if (queue.empty())
                return;
            next = std::move(queue.front());
            queue.pop_front();
            if (callsClosed || next.generation != callsGeneration)
                continue;
        }
        next.work();
    }
}

// False when the calls are closed, or were never opened.
bool Enqueue(std::function<void()> work) {
    {
        std::lock_guard lock(callsMutex);
        if (callsClosed || wakeFd < 0)
            return false;
        queue.push_back({callsGeneration, std::move(work)});
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
    return true;
}

} // namespace

bool IsGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PostToGuiThread(std::function<void()> work) {
    Enqueue(std::move(work));
}

bool RunOnGuiThread(const std::function<void()>& work) {
    if (IsGuiThread()) {
        work();
        return true;
    }
    auto call = std::make_shared<PendingCall>();
    // The work is copied: a caller that gave up waiting has left its frame.
    const bool queued = Enqueue([call, work] {
        {
            std::lock_guard lock(callsMutex);
            call->running = true;
        }
        work();
        std::lock_guard lock(callsMutex);
        call->done = true;
        callsDone.notify_all();
    });
    if (!queued)
        return false;
    std::unique_lock lock(callsMutex);
    // Work that already runs (a dialog closed by the end of the program) is waited for: it may
    // write into the caller's frame.
    callsDone.wait(lock, [&] { return call->done || (callsClosed && !call->running); });
    return call->done;
}

void CloseGuiCalls() {
    std::lock_guard lock(callsMutex);
    callsClosed = true;
    callsDone.notify_all();
}

bool GuiCallsClosed() {
    std::lock_guard lock(callsMutex);
    return callsClosed;
}

void OpenGuiCalls() {
    int createdFd = -1;
    if (!wakeNotifier && QCoreApplication::instance()) {
        createdFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        // Parented to the application, so it goes with it.
        wakeNotifier =
            new QSocketNotifier(createdFd, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(wakeNotifier, &QSocketNotifier::activated, [] { RunPosted(); });
    }
    std::lock_guard lock(callsMutex);
    if (createdFd >= 0)
        wakeFd = createdFd;
    callsClosed = false;
    ++callsGeneration;
}
