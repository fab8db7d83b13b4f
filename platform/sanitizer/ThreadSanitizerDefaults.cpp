// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every program of the thread-sanitizer build. The toolkit's libraries are not built
// with the sanitizer, so it cannot see their own synchronisation (their locks are futexes): what
// it reports between the toolkit's own threads (the image scaling of its thread pool, the
// allocator of its event loop's library) is left out here. Every hand-over of ours goes through our own mutexes and eventfds, and races at our
// own accesses stay reported.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "race:QRunnable::create\n"
           "race:QThreadPoolPrivate::enqueueTask\n"
           "race:QWaitCondition::~QWaitCondition\n"
           "race:QArrayData::reallocateUnaligned\n"
           "race:QArrayData::allocate\n"
           // The X connection's reader thread of the toolkit hands each event that libxcb
           // allocated to the GUI thread through the toolkit's own lock-free queue, which the
           // sanitizer cannot see: the GUI thread's free of the event looks unordered.
           "race:QXcbConnection::processXcbEvents\n"
           // libxcb (not built with the sanitizer) wakes a thread that waits for a reply
           // through a condition variable in that thread's stack frame, set up by libxcb's own
           // stores, which the sanitizer does not see: it takes the signal for a race with
           // whatever code used that stack memory before. Ignoring libxcb's calls altogether
           // (called_from_lib) would hide its locks and give false reports in the toolkit.
           "race:libxcb.so.1\n"
           // The toolkit's D-Bus module runs the bus connection on a thread of its own over
           // libdbus; both hand messages, strings and their reference counts over through atomics
           // and futex locks of their own, and libdbus orders two of its internal locks both ways
           // on that thread alone. Our calls come from the GUI thread only.
           "race:libQt6DBus.so.6\n"
           "race:libdbus-1.so.3\n"
           "deadlock:libdbus-1.so.3\n"
           // The toolkit's Wayland platform locks with its own read-write lock (inside
           // libQt6Core, whose calls are ignored above, so the unlock looks unpaired), and at the
           // end unlocks the display's queue lock after libwayland-client freed it.
           "mutex:QtWaylandClient::QWaylandWindow::initializeWlSurface\n"
           "mutex:QtWaylandClient::QWaylandDisplay::~QWaylandDisplay\n"
           "race:QtWaylandClient::QWaylandDisplay::~QWaylandDisplay\n"
           "mutex:wl_event_queue_destroy\n";
}

// The toolkit starts child processes (QProcess: xdotool in the tests) with
// clone(CLONE_VM | CLONE_VFORK). The sanitizer treats that child as a fork of a multi-threaded
// process, but the child shares the parent's memory, so the parent itself is then marked as
// forked and dies at its next thread start (the toolkit's painting pool), leaving its own
// children behind. Children of ours exec at once and start no threads.
extern "C" const char* __tsan_default_options() {
    return "die_after_fork=0";
}
