// SPDX-License-Identifier: GPL-3.0-or-later
// Types one journaled measurement into whatever has the focus on DISPLAY, the way the program
// does, and stops dead after its k-th key, for a test that kills it there:
//   typing_driver JOURNAL K     prints "added ID", then "key K" when the k-th key is out
#include "app/OutputSeparator.h"
#include "app/TypingJob.h"
#include "journal/Journal.h"
#include "platform/Keyboard.h"
#include "tests/keyboard/CountingKeyboard.h"
#include "tests/keyboard/TypingDriverBlock.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::string whyNot;
    std::unique_ptr<KeyboardBackend> xtest = OpenXTestKeyboard(nullptr, &whyNot);
    if (!xtest) {
        std::fprintf(stderr, "typing_driver: %s\n", whyNot.c_str());
        return 1;
    }
    CountingKeyboard counting(*xtest);
    const int stopAfter = std::atoi(argv[2]);
    counting.afterKey = [stopAfter](int keys) {
        if (keys != stopAfter)
            return;
        std::printf("key %d\n", keys);
        std::fflush(stdout);
        for (;;)
            pause(); // here until killed
    };
    SetKeyboardBackend(&counting);

    Journal journal;
    if (!journal.Open(argv[1]))
        return 1;
    MeasurementRecord record;
    record.receivedUtcMs = 1'797'699'784'000LL;
    record.receivedLocal = "2026-12-19 18:03:04";
    record.instrument.name = "Lumetta 2";
    record.steps = DriverBlock();
    const long long id = journal.Add(record);
    std::printf("added %lld\n", id);
    std::fflush(stdout);

    DriverSeparators separators;
    TypingQueue queue(separators.Get());
    queue.SetProgressHandler(JournalProgress(journal));
    queue.Add({id, record.steps, true, false});
    return 0;
}
