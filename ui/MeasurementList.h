// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement list of the main window: the last measurements of the journal, newest first,
// one row each with time, instrument, values as typed and state; pages back on scrolling.
// Commands (context menu and keys): Type again, Copy, Export..., Clear list (hides, never
// deletes).

#include "journal/Journal.h"
#include "platform/TableView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Window;

class MeasurementList {
public:
    // Rows read from the journal at a time.
    static constexpr int PageRows = 100;
    enum Column { TimeColumn, InstrumentColumn, ValuesColumn, StateColumn };

    MeasurementList(Window* parent, Journal& journal);
    TableView& View() { return *view; }

    // Gets the selected measurements, oldest first, to type them as a new job.
    void SetTypeAgainHdl(std::function<void(const std::vector<MeasurementRecord>&)> handler) {
        typeAgain = std::move(handler);
    }

    // Shows the newest page again.
    void Reload();
    // A measurement just journaled goes on top; one whose state changed is shown anew.
    void Added(long long id);
    void Changed(long long id);

    void TypeAgain();
    // The selected rows as a spreadsheet pastes them; also put on the clipboard by Copy.
    std::string CopyText();
    void Copy();
    // Asks for a file and writes the selected measurements, or all when none is selected.
    void Export();
    // Writes the CSV file; false after telling the operator why not.
    bool ExportTo(const std::string& file);
    void ClearList();

    // "typed", "stopped at step 3 of 8", ... in the current language.
    static std::string StateText(const MeasurementRecord& record);

private:
    std::vector<std::string> Cells(const MeasurementRecord& record) const;
    std::vector<MeasurementRecord> Selected();
    void LoadOlder();

    Window* parent;
    Journal& journal;
    std::unique_ptr<TableView> view;
    long long oldestShown = 0;
    bool allShown = false;
    std::function<void(const std::vector<MeasurementRecord>&)> typeAgain;
};

// The operator's message for a journal problem: the file, the reason, what to do.
std::string JournalProblemText(const JournalProblem& problem);
// One error box for each problem the journal has not told yet.
void TellJournalProblems(Window* parent, Journal& journal);
