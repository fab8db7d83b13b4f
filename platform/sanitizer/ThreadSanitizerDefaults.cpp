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
           "race:QArrayData::allocate\n";
}
