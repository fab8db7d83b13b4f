// SPDX-License-Identifier: GPL-3.0-or-later
// First: the toolkit's "slots" keyword would break it.
#include "text/Text.h"

#include "platform/Responder.h"
#include "tests/keyboard/ActivateWindow.h"
#include "tests/support/TestSupport.h"
#include "ui/MeasurementList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The clipboard holds toolkit text; ours is 8-bit (windows-1252 here, the test's texts are ASCII
// but for the degree sign).
std::string FromUtf8Lines(const QString& text) {
    return text.toLatin1().toStdString();
}

// Row n is built so that the tests can foretell its cells. The local seconds are 10 + n % 50,
// which keeps them at two digits (10 to 59) and repeats after 50 records; the UTC stamp moves on 4
// seconds per record instead. The two clocks show the same seconds for n = 2: 17:03:04 plus 8
// seconds is 17:03:12 UTC, beside 18:03:12 local.
MeasurementRecord Sample(long number) {
    MeasurementRecord record;
    record.receivedUtcMs = 1'797'699'784'000LL + number * 4000;
    record.receivedLocal = "2026-12-19 18:03:";
    record.receivedLocal += std::to_string(10 + number % 50);
    record.instrument.name = "Lumetta 2";
    record.conditions = "D65 10\xB0";
    record.measurementNumber = number;
    // Only the two text steps carry values, here n.31 and -1.20, but all five steps count in the
    // totals that the state texts show.
    record.steps = {TextStep(std::to_string(number) + ".31"), ItemStep(), TextStep("-1.20"),
                    FunctionStep(), BlockStep()};
    return record;
}

class MeasurementListTest : public testing::Test {
protected:
    // Runs once, before the first test of the suite, so the texts are loaded before any list is
    // built.
    static void SetUpTestSuite() {
        Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/TRVL", 1);
    }

    // Each test gets its own fixture object, hence its own folder and an empty journal. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(journal.Open(dir.File("journal.sqlite"))); }

    // Add returns 0 when it could not store the record. A failed ASSERT leaves only this function,
    // not the test that called it.
    void Fill(long count) {
        for (long n = 1; n <= count; ++n)
            ASSERT_GT(journal.Add(Sample(n)), 0);
    }

    // The folder is declared before the journal because members are destroyed in reverse: the
    // journal goes first, while its file's folder still exists.
    TempDir dir;
    Journal journal;
};

TEST_F(MeasurementListTest, ShowsTheNewestPageAndPagesBackOnScrolling) {
    // With the newest on top, row r shows measurement 250 - r, so row 99 shows 151 and row 249
    // shows 1.
    Fill(250);
    MeasurementList list(nullptr, journal);
    TableView& view = list.View();
    EXPECT_EQ(view.GetRowCount(), MeasurementList::PageRows);
    EXPECT_EQ(view.GetCell(0, MeasurementList::ValuesColumn), "250.31  -1.20");
    EXPECT_EQ(view.GetCell(0, MeasurementList::InstrumentColumn), "Lumetta 2");
    EXPECT_EQ(view.GetCell(99, MeasurementList::ValuesColumn), "151.31  -1.20");

    // The scroll bar has a range only once the view is laid out at a size too small for its rows.
    view.SetSizePixel(500, 300);
    view.Show();
    auto* table = static_cast<QAbstractItemView*>(view.Widget());
    // Each pass first lets the toolkit take in the rows added so far, then jumps to the new end,
    // which calls for older ones. The bound of five ends the loop if no more rows come, and the
    // ASSERT below then reports it.
    for (int scroll = 0; scroll < 5 && view.GetRowCount() < 250; ++scroll) {
        QCoreApplication::processEvents();
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    }
    ASSERT_EQ(view.GetRowCount(), 250);
    EXPECT_EQ(view.GetCell(249, MeasurementList::ValuesColumn), "1.31  -1.20");
    // Strictly falling keys rule out a row repeated or misplaced where two pages meet.
    for (int row = 1; row < 250; ++row)
        ASSERT_LT(view.GetRowKey(row), view.GetRowKey(row - 1)) << row;
}

TEST_F(MeasurementListTest, StatesInTheOperatorsWords) {
    MeasurementRecord record = Sample(1);
    struct Case {
        TypingState state;
        int stepsTyped;
        int typedAgain;
        const char* text;
    } cases[] = {
        {TypingState::Waiting, 0, 0, "waiting"},
        {TypingState::Typing, 2, 0, "typing, step 2 of 5"},
        {TypingState::Typed, 5, 0, "typed"},
        {TypingState::Stopped, 3, 0, "stopped at step 3 of 5"},
        {TypingState::NotTyped, 0, 0, "not typed"},
        {TypingState::Typed, 5, 2, "typed (typed again 2 times)"},
    };
    // One record serves all cases, so each pass sets all three fields and nothing carries over
    // from the case before.
    for (const Case& c : cases) {
        record.state = c.state;
        record.stepsTyped = c.stepsTyped;
        record.typedAgain = c.typedAgain;
        EXPECT_EQ(MeasurementList::StateText(record), c.text);
    }
}

TEST_F(MeasurementListTest, SelectedRowsAreCopiedAndTypedAgainInTheOrderMeasured) {
    Fill(5);
    MeasurementList list(nullptr, journal);
    std::vector<long> typed;
    // The handler fills a local vector that is checked straight after TypeAgain, so it has to be
    // called before TypeAgain returns.
    list.SetTypeAgainHdl([&](const std::vector<MeasurementRecord>& records) {
        for (const MeasurementRecord& record : records)
            typed.push_back(record.measurementNumber);
    });
    list.View().SelectRow(0); // 5
    // Adds to the selection rather than replacing it. The rows are picked newest first, so an
    // unsorted result would be 5, 2.
    list.View().SelectRow(3); // 2
    list.TypeAgain();
    EXPECT_EQ(typed, (std::vector<long>{2, 5}));
    // Unlike the cell in the view, which joins the values with two spaces, the copied line gives
    // each value its own tab-separated field. The degree sign stays the single byte B0.
    const std::string copied = list.CopyText();
    EXPECT_EQ(copied.substr(0, copied.find('\n')),
              "2026-12-19 18:03:12\t2026-12-19T17:03:12Z\tLumetta 2\t2\tD65 "
              "10\xB0\twaiting\t2.31\t-1.20");
    // Two rows give two line feeds, so the last line ends in one too.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 2);
}

// The keys of the commands reach them (the view's own Ctrl+C would copy one cell only).
TEST_F(MeasurementListTest, CommandKeysCopyAndTypeAgain) {
    Fill(3);
    MeasurementList list(nullptr, journal);
    int typedAgain = 0;
    list.SetTypeAgainHdl([&](const std::vector<MeasurementRecord>& records) {
        typedAgain += static_cast<int>(records.size());
    });
    QWidget* view = list.View().Widget();
    view->resize(500, 300);
    // By default the toolkit matches shortcuts only in the active window.
    ASSERT_TRUE(ActivateWindow(*view));
    list.View().SelectRow(0);
    list.View().SelectRow(2);
    // Emptied first, so that text left from earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(FromUtf8Lines(QApplication::clipboard()->text()), list.CopyText());
    QTest::keyClick(view, Qt::Key_T, Qt::ControlModifier);
    // Counts records, not calls: one call with both selected rows gives 2.
    EXPECT_EQ(typedAgain, 2);
}

TEST_F(MeasurementListTest, ClearingHidesTheRowsForGoodAndNewOnesStillShow) {
    Fill(3);
    {
        // This list lives in its own block so that it is gone before the journal under it is
        // closed.
        MeasurementList list(nullptr, journal);
        list.ClearList();
        EXPECT_EQ(list.View().GetRowCount(), 0);
        const long long id = journal.Add(Sample(4));
        // The list is told of the new record by its id, and likewise of the changed state below.
        list.Added(id);
        EXPECT_EQ(list.View().GetRowCount(), 1);
        journal.SetState(id, TypingState::Typed, 5);
        list.Changed(id);
        EXPECT_EQ(list.View().GetCell(0, MeasurementList::StateColumn), "typed");
    }
    // Reopening from the file shows that the clearing was stored and not just remembered by the
    // first list. Only measurement 4, added afterwards, is left to show.
    journal.Close();
    ASSERT_TRUE(journal.Open(dir.File("journal.sqlite")));
    MeasurementList list(nullptr, journal);
    EXPECT_EQ(list.View().GetRowCount(), 1);
    EXPECT_TRUE(journal.Get(1)) << "cleared rows stay in the journal";
}

TEST_F(MeasurementListTest, ExportWritesUtf8CsvOrSaysWhyNot) {
    Fill(2);
    MeasurementList list(nullptr, journal);
    // Stays in scope for both exports: the first must leave no box, the second exactly one.
    ScriptedResponder responder;
    ASSERT_TRUE(list.ExportTo(dir.File("out.csv")));
    const std::string csv = ReadFile(dir.File("out.csv"));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Time,Time (UTC),Instrument,Measurement number,Conditions,State,Value 1,Value 2");
    // The record's single byte B0 must come out as the two bytes C2 B0.
    EXPECT_NE(csv.find("D65 10\xC2\xB0"), std::string::npos) << "not UTF-8";
    // One header line and two records, each ended by a line break.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
    EXPECT_TRUE(responder.Boxes().empty());

    // The folder does not exist, so the file cannot be created. The box must give both the full
    // path and the system's reason.
    const std::string impossible = dir.File("missing-folder/out.csv");
    EXPECT_FALSE(list.ExportTo(impossible));
    // An ASSERT, because the lines below index the first box.
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Error);
    EXPECT_NE(responder.Boxes()[0].text.find(impossible), std::string::npos)
        << responder.Boxes()[0].text;
    EXPECT_NE(responder.Boxes()[0].text.find("No such file"), std::string::npos)
        << responder.Boxes()[0].text;
}

TEST_F(MeasurementListTest, JournalProblemsNameFileReasonAndWhatToDo) {
    const std::string text = JournalProblemText({JournalProblem::Damaged, "/d/journal.sqlite",
                                                 "database disk image is malformed",
                                                 "/d/journal.sqlite.damaged-20261219-170304"});
    EXPECT_EQ(text,
              "The measurement journal /d/journal.sqlite was damaged (database disk image is "
              "malformed). It has been kept as /d/journal.sqlite.damaged-20261219-170304, and a "
              "new journal was started.");
    // No copy was kept in this case, so the last field is empty; only the advice is checked.
    EXPECT_NE(JournalProblemText({JournalProblem::CannotWrite, "/d/j", "disk I/O error", {}})
                  .find("Free space on the disk"),
              std::string::npos);
}

} // namespace
