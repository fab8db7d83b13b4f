#include "platform/GuiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Never destroyed: a worker may still wait on them when the program exits (an X server that
// went away ends the program from inside the event loop).
std::mutex& callsMutex = *new std::mutex;
std::condition_variable& callsDone = *new std::condition_variable;
bool callsClosed = false;
// Work posted before the calls were closed never runs once they are open again.
unsigned callsGeneration = 0;

bool MayRun(unsigned generation) {
    return !callsClosed && generation == callsGeneration;
}

// One call that another thread waits for.
struct PendingCall {
    bool running = false;
    bool done = false;
};

QObject* GuiContext() {
    return QCoreApplication::instance();
}

} // namespace

bool IsGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PostToGuiThread(std::function<void()> work) {
    QObject* context = GuiContext();
    if (!context)
        return;
    unsigned generation = 0;
    {
        std::lock_guard lock(callsMutex);
        generation = callsGeneration;
    }
    QMetaObject::invokeMethod(
        context,
        [generation, work = std::move(work)] {
            {
                std::lock_guard lock(callsMutex);
                if (!MayRun(generation))
                    return;
            }
            work();
        },
        Qt::QueuedConnection);
}

bool RunOnGuiThread(const std::function<void()>& work) {
    if (IsGuiThread()) {
        work();
        return true;
    }
    QObject* context = GuiContext();
    if (!context)
        return false;
    auto call = std::make_shared<PendingCall>();
    unsigned generation = 0;
    {
        std::lock_guard lock(callsMutex);
        if (callsClosed)
            return false;
        generation = callsGeneration;
    }
    // The work is copied: a caller that gave up waiting has left its frame.
    QMetaObject::invokeMethod(
        context,
        [call, work, generation] {
            {
                std::lock_guard lock(callsMutex);
                if (!MayRun(generation))
                    return;
                call->running = true;
            }
            work();
            std::lock_guard lock(callsMutex);
            call->done = true;
            callsDone.notify_all();
        },
        Qt::QueuedConnection);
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

void OpenGuiCalls() {
    std::lock_guard lock(callsMutex);
    callsClosed = false;
    ++callsGeneration;
}
