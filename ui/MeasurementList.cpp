// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MeasurementList.h"

#include "journal/CsvExport.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/International.h"
#include "platform/MessageBox.h"
#include "text/Text.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// Keeps a table view in step with the journal and carries out the list's commands. Each row is
// keyed by its record's id, and the commands on selected rows fetch the records again by those
// keys, so no copies are kept here. Older rows are appended page by page from oldestShown, while
// new ones go on top. State wording comes from StateText for the rows, the clipboard and the file
// alike. Journal problems are turned into error boxes at the end.
constexpr const char* ListGroup = "MeasurementList";
// The word on a measurement of which a function's request failed twice (its own group).
constexpr const char* IncompleteGroup = "MeasurementIncomplete";
constexpr const char* JournalGroup = "Journal";

// The values are indices into the text group, so their order must match the order of its texts.
enum ListText {
    TimeHeading,
    InstrumentHeading,
    ValuesHeading,
    StateHeading,
    WaitingText,
    TypingText,
    TypedText,
    StoppedText,
    NotTypedText,
    TypedAgainText,
    TypeAgainCommand,
    CopyCommand,
    ExportCommand,
    ClearCommand,
    ExportTitle,
    ExportFilter,
    CannotWriteExport,
    Exported,
    ExportTime,
    ExportUtc,
    ExportInstrument,
    ExportNumber,
    ExportConditions,
    ExportState,
    ExportValue,
};

std::string ListText(unsigned long index) {
    return TextSegment(ListGroup)[index];
}

// Replaces %1, %2, %3 in turn.
std::string Fill(std::string text, const std::vector<std::string>& values) {
    // The mark number is the index plus one: "%1 of %2" with 3 and 8 becomes "3 of 8". A mark the
    // text lacks is skipped.
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string mark = "%";
        mark += std::to_string(i + 1);
        const std::size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

void ShowError(Window* parent, const std::string& message) {
    ErrorBox box(parent, WB_OK, message);
    box.ToTop();
    box.Execute();
}

std::vector<ExportRow> Rows(const std::vector<MeasurementRecord>& records) {
    return ExportRows(records, MeasurementList::StateText);
}

} // namespace

MeasurementList::MeasurementList(Window* parent, Journal& journal)
    : parent(parent), journal(journal),
      view(std::make_unique<TableView>(
          parent, std::vector<std::string>{ListText(TimeHeading), ListText(InstrumentHeading),
                                           ListText(ValuesHeading), ListText(StateHeading)})) {
    // The handlers capture this, so the object must stay at one address as long as the view can
    // call them.
    view->AddCommand(ListText(TypeAgainCommand), "Ctrl+T", [this] { TypeAgain(); });
    view->AddCommand(ListText(CopyCommand), "Ctrl+C", [this] { Copy(); });
    view->AddCommand(ListText(ExportCommand), "Ctrl+E", [this] { Export(); });
    view->AddCommand(ListText(ClearCommand), "Ctrl+L", [this] { ClearList(); });
    view->SetStretchColumn(ValuesColumn);
    view->SetNearEndHdl([this] { LoadOlder(); });
    // Comes last because it fills the view created above.
    Reload();
}

std::string MeasurementList::StateText(const MeasurementRecord& record) {
    const std::string steps = std::to_string(record.steps.size());
    std::string text;
    switch (record.state) {
    case TypingState::Waiting:
        text = ListText(WaitingText);
        break;
    case TypingState::Typing:
        text = Fill(ListText(TypingText), {std::to_string(record.stepsTyped), steps});
        break;
    case TypingState::Typed:
        text = ListText(TypedText);
        break;
    case TypingState::Stopped:
        text = Fill(ListText(StoppedText), {std::to_string(record.stepsTyped), steps});
        break;
    case TypingState::NotTyped:
        text = ListText(NotTypedText);
        break;
    }
    // The two suffixes are independent of the state, so a typed record can carry both.
    if (record.typedAgain > 0)
        text += Fill(ListText(TypedAgainText), {std::to_string(record.typedAgain)});
    if (!record.complete)
        text += TextSegment(IncompleteGroup)[0];
    return text;
}

// The cells must keep the order of the headings given to the view and of the Column enum. Values
// are separated by two spaces.
std::vector<std::string> MeasurementList::Cells(const MeasurementRecord& record) const {
    std::string values;
    for (const std::string& value : TypedValues(record)) {
        if (!values.empty())
            values += "  ";
        values += value;
    }
    return {record.receivedLocal, record.instrument.name, values, StateText(record)};
}

void MeasurementList::Reload() {
    view->Clear();
    // Zero asks the journal for its newest page. Both fields must be reset before LoadOlder, which
    // returns at once while allShown is set.
    oldestShown = 0;
    allShown = false;
    LoadOlder();
}

void MeasurementList::LoadOlder() {
    if (allShown)
        return;
    // Paging goes by the last id shown and not by a row count, so measurements added on top
    // meanwhile do not shift the next page.
    const std::vector<MeasurementRecord> page = journal.Page(oldestShown, PageRows);
    for (const MeasurementRecord& record : page)
        view->AppendRow(record.id, Cells(record));
    if (!page.empty())
        oldestShown = page.back().id;
    // A short page means the end: 250 records load as 100, 100 and 50. With exactly 200, a third,
    // empty page sets the flag and leaves oldestShown alone.
    allShown = page.size() < static_cast<std::size_t>(PageRows);
}

void MeasurementList::Added(long long id) {
    if (auto record = journal.Get(id)) {
        view->PrependRow(id, Cells(*record));
        // In a list that was empty, the new row is also the oldest one.
        if (oldestShown == 0)
            oldestShown = id;
    }
}

void MeasurementList::Changed(long long id) {
    // A record the journal does not return leaves its row unchanged.
    if (auto record = journal.Get(id))
        view->UpdateRow(id, Cells(*record));
}

std::vector<MeasurementRecord> MeasurementList::Selected() {
    const std::vector<long long> keys = view->SelectedKeys();
    std::vector<MeasurementRecord> records;
    // The list runs newest first; typed and copied they go in the order they were measured.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        if (auto record = journal.Get(*key))
            records.push_back(std::move(*record));
    return records;
}

void MeasurementList::TypeAgain() {
    const std::vector<MeasurementRecord> records = Selected();
    // Nothing happens without a selection or before a handler is set.
    if (!records.empty() && typeAgain)
        typeAgain(records);
}

std::string MeasurementList::CopyText() {
    // The leading :: names the free function; this member would otherwise hide it.
    return ::CopyText(Rows(Selected()));
}

void MeasurementList::Copy() {
    const std::string text = CopyText();
    // With no text to copy, the clipboard keeps its contents.
    if (!text.empty())
        SetClipboardText(text);
}

void MeasurementList::Export() {
    const std::string file =
        AskSaveFileName(parent, ListText(ExportTitle), ListText(ExportFilter), "measurements.csv");
    if (!file.empty())
        ExportTo(file);
}

bool MeasurementList::ExportTo(const std::string& file) {
    std::vector<MeasurementRecord> records = Selected();
    if (records.empty())
        journal.ForEach([&](const MeasurementRecord& record) { records.push_back(record); });
    const std::vector<ExportRow> rows = Rows(records);
    const ExportHeadings headings{ListText(ExportTime),       ListText(ExportUtc),
                                  ListText(ExportInstrument), ListText(ExportNumber),
                                  ListText(ExportConditions), ListText(ExportState),
                                  ListText(ExportValue)};
    const Application* application = Application::Get();
    const char decimal = application ? application->GetAppInternational().GetNumDecimalSep() : '.';
    // The text is built in the program's code page and converted to UTF-8 as a whole. The heading
    // row needs the value count of all rows, so they are collected first.
    const std::string csv =
        CodePageToUtf8(CsvText(ExportHeadingRow(headings, ValueCount(rows)), rows, decimal));
    // Binary mode keeps the line ends as CsvText made them, and an existing file is replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << csv;
    // Buffered output may fail only when it is flushed, on a full disk for example, so the stream
    // is closed before it is tested.
    out.close();
    if (!out) {
        // Saved first, because the calls that build and show the message may change errno.
        const int error = errno;
        ShowError(parent, Fill(ListText(CannotWriteExport),
                               {Utf8ToCodePage(file), Utf8ToCodePage(std::strerror(error))}));
        return false;
    }
    return true;
}

void MeasurementList::ClearList() {
    journal.ClearList();
    // Problems are told before the rows are read again, so the list then shows what the journal
    // really returns.
    TellJournalProblems(parent, journal);
    Reload();
}

std::string JournalProblemText(const JournalProblem& problem) {
    const TextSegment texts(JournalGroup);
    const std::string file = Utf8ToCodePage(problem.file);
    const std::string reason = Utf8ToCodePage(problem.reason);
    // Only a damaged journal fills a third mark, the name the file was kept as.
    switch (problem.kind) {
    case JournalProblem::CannotOpen:
        return Fill(texts[0], {file, reason});
    case JournalProblem::CannotWrite:
        return Fill(texts[1], {file, reason});
    case JournalProblem::NewerSchema:
        return Fill(texts[2], {file, reason});
    case JournalProblem::Damaged:
        return Fill(texts[3], {file, reason, Utf8ToCodePage(problem.keptAs)});
    }
    return {};
}

void TellJournalProblems(Window* parent, Journal& journal) {
    // Taking a problem removes it from the journal, so the loop ends and no problem is told twice.
    while (auto problem = journal.TakeProblem())
        ShowError(parent, JournalProblemText(*problem));
}
