// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thread of its own with an event loop: work posted to it runs there in posting order, and
// timers created by that work expire there.

#include <functional>
#include <memory>

class WorkerThreadImpl;

class WorkerThread {
public:
    WorkerThread();
    // Ends the loop after the work posted so far and waits for the thread.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(std::function<void()> work);
    // Lets the work posted so far run, then ends the loop and waits for the thread.
    void Finish();
    bool IsCurrent() const;

private:
    std::unique_ptr<WorkerThreadImpl> impl;
    bool finished = false;
};
