#include "platform/GuiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

std::mutex callsMutex;
std::condition_variable callsDone;
bool callsClosed = false;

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
    QMetaObject::invokeMethod(
        context,
        [work = std::move(work)] {
            {
                std::lock_guard lock(callsMutex);
                if (callsClosed)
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
    {
        std::lock_guard lock(callsMutex);
        if (callsClosed)
            return false;
    }
    // The work is copied: a caller that gave up waiting has left its frame.
    QMetaObject::invokeMethod(
        context,
        [call, work] {
            {
                std::lock_guard lock(callsMutex);
                if (callsClosed)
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
}
