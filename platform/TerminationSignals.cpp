// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Carries signals from the signal handler to the event loop through a pipe. WriteSignal puts the
// number in as one byte, the notifier wakes at the read end, and ReadSignals passes each number to
// the stored function. The pipe must be open before the signal handlers go in, and they must be
// out before it is closed.
int signalPipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> notifier;
std::function<void(int)> handler;
constexpr int HandledSignals[] = {SIGTERM, SIGHUP, SIGINT};

void WriteSignal(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal that ends the program.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &number, 1);
    errno = saved;
}

void ReadSignals() {
    unsigned char number = 0;
    // The pipe does not block, so the loop ends when it is empty.
    while (read(signalPipe[0], &number, 1) == 1)
        if (handler)
            handler(number);
}

} // namespace

void HandleTerminationSignals(std::function<void(int)> onSignal) {
    handler = std::move(onSignal);
    if (signalPipe[0] < 0) {
        if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [] { ReadSignals(); });
    }
    struct sigaction action = {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : HandledSignals)
        sigaction(signal, &action, nullptr);
}

void ReleaseTerminationSignals() {
    for (int signal : HandledSignals)
        std::signal(signal, SIG_DFL);
    notifier.reset();
    handler = nullptr;
    for (int& fd : signalPipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}
