// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window does with a measurement once it is fetched: it is committed to the
// journal, typed as a job that waits while a window of ours is active, and shown in the
// measurement list. The status bar field says how many wait.

#include "app/TypingJob.h"
#include "journal/Journal.h"
#include "ui/MeasurementList.h"

#include <memory>
#include <string>

class StatusBar;
class Window;

class MeasurementDesk {
public:
    MeasurementDesk(Window* parent, Separators separators, StatusBar& statusBar,
                    unsigned short statusField);

    // Opens the journal and says once what went wrong: commandLineFile when given; for a
    // portable tree (the settings file beside the program may be written) beside the settings
    // file; else in the user's data folder.
    void OpenJournal(const std::string& commandLineFile, const std::string& settingsFile,
                     const std::string& programFile);
    // Journals the block (with what is known of it) and types it as far as the focus allows.
    void Type(MeasurementRecord record, bool measurement);
    // The list fills the rectangle.
    void Layout(int x, int y, int width, int height);

    Journal& GetJournal() { return journal; }
    TypingQueue& GetQueue() { return queue; }
    MeasurementList& GetList() { return *list; }

private:
    void TypeAgain(const std::vector<MeasurementRecord>& records);
    void TellProblems();

    Window* parent;
    StatusBar& statusBar;
    unsigned short statusField;
    Journal journal;
    TypingQueue queue;
    std::unique_ptr<MeasurementList> list;
};
