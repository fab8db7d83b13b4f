#include "platform/WorkerThread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

class WorkerThreadImpl {
public:
    QThread thread;
    // Lives on the thread: posted work is queued to it.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    bool finished = false;
};

WorkerThread::WorkerThread() : impl(std::make_unique<WorkerThreadImpl>()) {
    impl->thread.setObjectName("instrument");
    impl->context->moveToThread(&impl->thread);
    impl->thread.start();
}

WorkerThread::~WorkerThread() {
    Finish();
}

void WorkerThread::Post(std::function<void()> work) {
    QMetaObject::invokeMethod(impl->context.get(), std::move(work), Qt::QueuedConnection);
}

void WorkerThread::Finish() {
    if (impl->finished)
        return;
    impl->finished = true;
    // Queued behind the work already posted, so that it all runs first.
    QThread* thread = &impl->thread;
    QObject* context = impl->context.get();
    QMetaObject::invokeMethod(
        context,
        [thread, context] {
            context->moveToThread(nullptr);
            thread->quit();
        },
        Qt::QueuedConnection);
    impl->thread.wait();
}

bool WorkerThread::IsCurrent() const {
    return QThread::currentThread() == &impl->thread;
}
