// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WorkerThread.h"

#include <QSocketNotifier>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>

// Posted work waits in a queue of our own under our own mutex, and an eventfd wakes the thread's
// event loop: nothing crosses between the threads through the toolkit's event queue, whose
// locks the thread sanitizer cannot see (the toolkit is not built with it).
class WorkerThreadImpl : public QThread {
public:
    WorkerThreadImpl() : wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~WorkerThreadImpl() override {
        if (wakeFd >= 0)
            close(wakeFd);
    }

    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(work));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
    }

    // Lets the work posted so far run, then ends the loop and waits until it has.
    void End() {
        {
            std::lock_guard lock(mutex);
            ending = true;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return hasEnded; });
    }

protected:
    void run() override {
        QSocketNotifier notifier(wakeFd, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [this] { RunPosted(); });
        exec();
    }

private:
    void RunPosted() {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
        for (;;) {
            std::function<void()> next;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) {
                    // The last the thread touches of this object, under the lock that the
                    // ending thread waits for: it destroys the object once it has it.
                    if (ending && !hasEnded) {
                        quit();
                        hasEnded = true;
                        ended.notify_all();
                    }
                    return;
                }
                next = std::move(queue.front());
                queue.pop_front();
            }
            next();
        }
    }

    const int wakeFd;
    std::mutex mutex;
    std::condition_variable ended;
    std::deque<std::function<void()>> queue;
    bool ending = false;
    bool hasEnded = false;
};

WorkerThread::WorkerThread() : impl(std::make_unique<WorkerThreadImpl>()) {
    impl->setObjectName("instrument");
    impl->start();
}

WorkerThread::~WorkerThread() {
    Finish();
}

void WorkerThread::Post(std::function<void()> work) {
    impl->Post(std::move(work));
}

void WorkerThread::Finish() {
    if (finished)
        return;
    finished = true;
    impl->End();
    impl->wait();
}

bool WorkerThread::IsCurrent() const {
    return QThread::currentThread() == impl.get();
}
