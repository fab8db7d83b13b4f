// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MeasurementDesk.h"

#include "journal/CsvExport.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/StatusBar.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

// Carries a measurement through journal, typing queue and list, which share the journal's record
// id. Type stores a record, adds its row and queues its steps; TypeAgain queues stored records
// under their old ids. The queue's progress handler passes each report to the journal's recorder
// and then has the matching row repainted. The list is built here on a journal that OpenJournal
// opens later.
MeasurementDesk::MeasurementDesk(Window* parent, Separators separators, StatusBar& statusBar,
                                 unsigned short statusField)
    : parent(parent), statusBar(statusBar), statusField(statusField), queue(separators) {
    list = std::make_unique<MeasurementList>(parent, journal);
    list->SetTypeAgainHdl(
        [this](const std::vector<MeasurementRecord>& records) { TypeAgain(records); });
    auto recordProgress = JournalProgress(journal);
    queue.SetProgressHandler(
        [this, recordProgress](const TypingBlock& block, TypingState state, int steps) {
            recordProgress(block, state, steps);
            // The row shows the start and the end; repainting the list after every step would slow
            // the typing down severalfold.
            if (block.journalId != 0 && (state != TypingState::Typing || steps == 0))
                list->Changed(block.journalId);
        });
    queue.SetStatusHandler(
        [this](const std::string& text) { this->statusBar.SetItemText(this->statusField, text); });
}

void MeasurementDesk::OpenJournal(const std::string& commandLineFile,
                                  const std::string& settingsFile, const std::string& programFile) {
    // An empty programFile counts as not portable; otherwise its folder is tested, so
    // "/opt/a/prog" tests "/opt/a".
    const bool portable = !programFile.empty() &&
                          IsPortableTree(std::filesystem::path(programFile).parent_path().string());
    journal.Open(JournalPath(commandLineFile, settingsFile, portable, [](const char* name) {
        return static_cast<const char*>(std::getenv(name));
    }));
    // The rows can only be read now, because the list was built before the journal was opened.
    list->Reload();
    list->View().Show();
    TellProblems();
}

void MeasurementDesk::TellProblems() {
    TellJournalProblems(parent, journal);
}

void MeasurementDesk::Type(MeasurementRecord record, bool measurement) {
    if (record.receivedUtcMs == 0) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        record.receivedUtcMs = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    }
    // Derived from the record's own time, so a record that arrives with a time but no text isn't
    // labelled with the present.
    if (record.receivedLocal.empty())
        record.receivedLocal = LocalTimeText(record.receivedUtcMs);
    // Committed before the first key; without a journal it is typed all the same.
    const long long id = journal.Add(record);
    if (id != 0)
        list->Added(id);
    // The steps are moved out only after the journal has read them. An id of 0 makes the progress
    // handler skip the list.
    queue.Add({id, std::move(record.steps), measurement, false});
    TellProblems();
}

void MeasurementDesk::TypeAgain(const std::vector<MeasurementRecord>& records) {
    // Nothing is added to the journal here: the old id sends progress to the existing row.
    for (const MeasurementRecord& record : records)
        queue.Add({record.id, record.steps, true, true});
    TellProblems();
}

void MeasurementDesk::Layout(int x, int y, int width, int height) {
    // A low window can give a negative height: 150 - 20 - 46 - 110 = -26 becomes 0.
    list->View().SetPosSizePixel(x, y, width, height > 0 ? height : 0);
}
