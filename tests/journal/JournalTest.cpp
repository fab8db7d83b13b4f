// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"
#include "journal/RecordCodec.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <sstream>

namespace {

// Exercises Journal on real SQLite files, each test in its own temporary folder. Sample builds a
// record that differs only by its number and time; tests add such records, read them back through
// Get, Page or ForEach, and drain the reported problems with TakeProblem. RawQuery looks at the
// file with SQLite directly, so that a result does not rest on the journal's own reading. For a
// full disk and for sudden death, RunWriter starts a separate process and the tests compare its
// printed lines with what the file holds.
MeasurementRecord Sample(long number) {
    MeasurementRecord record;
    // Each number lies four seconds after the one before it.
    record.receivedUtcMs = 1'766'163'784'123LL + number * 4000;
    record.receivedLocal = "2026-12-19 18:03:04";
    record.instrument = {"Lumetta 2", 0x40, "1.13", "spectrophotometer", "/dev/ttyUSB0"};
    record.conditions = "D65 10\xB0 abs";
    record.measurementNumber = number;
    // The second function has no raw values, and its text holds a byte above 0x7F and a colon, the
    // character that also ends a length in the step encoding.
    record.functions = {{"L*a*b*",
                         {52.31f, -1.2f, 3.4f},
                         {TextStep("52.31"), ItemStep(), TextStep("-1.20"), ItemStep(),
                          TextStep("3.40"), FunctionStep()}},
                        {"Name", {}, {TextStep("gr\xFCn 1:2"), FunctionStep()}}};
    // The record's own steps are those of its functions in order, closed by one block step: 6 + 2
    // + 1 = 9.
    for (const JournalFunction& function : record.functions)
        Append(record.steps, function.steps);
    record.steps.push_back(BlockStep());
    record.itemSeparator = 5;
    record.functionSeparator = 5;
    record.blockSeparator = 13;
    return record;
}

// Empties the problem queue and returns the kinds, each followed by a blank, so an empty string
// means that nothing was reported. Calling it uses the problems up.
std::string Problems(Journal& journal) {
    std::string text;
    while (auto problem = journal.TakeProblem())
        text += std::to_string(problem->kind) + " ";
    return text;
}

// Runs one statement on the file with SQLite itself; the first column of the first row.
std::string RawQuery(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Stays in place when opening, preparing or stepping fails, so an error cannot pass for an
    // empty answer. A null column or a statement without rows gives an empty string instead.
    std::string result = "(failed)";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            const int code = sqlite3_step(statement);
            const unsigned char* text =
                code == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
            // The text belongs to the statement and must be copied before sqlite3_finalize.
            if (text)
                result = reinterpret_cast<const char*>(text);
            else if (code == SQLITE_ROW || code == SQLITE_DONE)
                result.clear();
        }
        sqlite3_finalize(statement);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on both
    // paths.
    sqlite3_close(db);
    return result;
}

class JournalTest : public testing::Test {
protected:
    // Must stand before the path, which is initialised from it.
    TempDir dir;
    std::string file = dir.File("data/tarvolin/journal.sqlite");
};

TEST_F(JournalTest, AMeasurementReadsBackAsStoredAndKeepsItsTypingState) {
    Journal journal;
    ASSERT_TRUE(journal.Open(file)) << Problems(journal);
    EXPECT_EQ(Problems(journal), "");
    // The WAL mode is stored in the file itself, which is why a second connection can see it.
    EXPECT_EQ(RawQuery(file, "PRAGMA journal_mode"), "wal");
    const MeasurementRecord stored = Sample(7);
    const long long id = journal.Add(stored);
    ASSERT_GT(id, 0);

    auto read = journal.Get(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->receivedUtcMs, stored.receivedUtcMs);
    EXPECT_EQ(read->receivedLocal, stored.receivedLocal);
    EXPECT_EQ(read->instrument.name, "Lumetta 2");
    EXPECT_EQ(read->instrument.deviceType, 0x40u);
    EXPECT_EQ(read->instrument.softwareVersion, "1.13");
    EXPECT_EQ(read->instrument.deviceClass, "spectrophotometer");
    EXPECT_EQ(read->instrument.connection, "/dev/ttyUSB0");
    EXPECT_EQ(read->conditions, stored.conditions);
    EXPECT_EQ(read->measurementNumber, 7);
    ASSERT_EQ(read->functions.size(), 2u);
    EXPECT_EQ(read->functions[0].name, "L*a*b*");
    EXPECT_EQ(read->functions[0].rawValues, stored.functions[0].rawValues);
    EXPECT_EQ(read->functions[1].steps, stored.functions[1].steps);
    EXPECT_EQ(read->steps, stored.steps);
    EXPECT_EQ(read->blockSeparator, 13);
    EXPECT_EQ(read->state, TypingState::Waiting);

    // Typing state and repeat count are separate: counting twice must leave Stopped and step 4 as
    // they are.
    ASSERT_TRUE(journal.SetState(id, TypingState::Stopped, 4));
    ASSERT_TRUE(journal.CountTypedAgain(id));
    ASSERT_TRUE(journal.CountTypedAgain(id));
    read = journal.Get(id);
    EXPECT_EQ(read->state, TypingState::Stopped);
    EXPECT_EQ(read->stepsTyped, 4);
    EXPECT_EQ(read->typedAgain, 2);
}

// A run that ends while typing (a crash, kill -9) or with measurements still waiting leaves
// them so in the file; the next run shows them as stopped at the step reached or not typed.
TEST_F(JournalTest, WhatAnEarlierRunLeftTypingReadsAsStoppedAtTheStepReached) {
    long long typing = 0, waiting = 0, typed = 0;
    {
        // The inner scope ends this journal's life and so plays the earlier run.
        Journal journal;
        ASSERT_TRUE(journal.Open(file));
        typing = journal.Add(Sample(1));
        waiting = journal.Add(Sample(2));
        typed = journal.Add(Sample(3));
        journal.SetState(typing, TypingState::Typing, 3);
        journal.SetState(typed, TypingState::Typed, 9);
    }
    Journal journal;
    ASSERT_TRUE(journal.Open(file));
    // Opening again turns Typing into Stopped with the step count kept, and Waiting into NotTyped;
    // Typed stays as it was.
    EXPECT_EQ(journal.Get(typing)->state, TypingState::Stopped);
    EXPECT_EQ(journal.Get(typing)->stepsTyped, 3);
    EXPECT_EQ(journal.Get(waiting)->state, TypingState::NotTyped);
    EXPECT_EQ(journal.Get(typed)->state, TypingState::Typed);
    // This run's own measurements keep their live state.
    const long long now = journal.Add(Sample(4));
    journal.SetState(now, TypingState::Typing, 1);
    EXPECT_EQ(journal.Get(now)->state, TypingState::Typing);
}

TEST_F(JournalTest, PagesGoBackNewestFirstAndClearingTheListHidesWithoutDeleting) {
    Journal journal;
    ASSERT_TRUE(journal.Open(file));
    for (long n = 1; n <= 250; ++n)
        ASSERT_GT(journal.Add(Sample(n)), 0);

    std::vector<long> numbers;
    // Zero asks for the newest page; any other value asks for records older than that id.
    long long before = 0;
    for (;;) {
        std::vector<MeasurementRecord> page = journal.Page(before, 100);
        if (page.empty())
            break;
        for (const MeasurementRecord& record : page)
            numbers.push_back(record.measurementNumber);
        // The last record of a page is its oldest, so its id bounds the next page. The 250 records
        // come as 100, 100, 50 and then an empty page, which ends the loop.
        before = page.back().id;
    }
    ASSERT_EQ(numbers.size(), 250u);
    EXPECT_EQ(numbers.front(), 250);
    // Read backwards the numbers must ascend, so the pages themselves run from newest to oldest.
    EXPECT_TRUE(std::is_sorted(numbers.rbegin(), numbers.rend()));

    // The cleared state has to outlast Close and a new Open. Page and ForEach then see only the
    // later record, while Get still finds a hidden one by its id.
    journal.ClearList();
    EXPECT_TRUE(journal.Page(0, 100).empty());
    const long long later = journal.Add(Sample(251));
    journal.Close();

    ASSERT_TRUE(journal.Open(file));
    std::vector<MeasurementRecord> page = journal.Page(0, 100);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].id, later);
    int visited = 0;
    journal.ForEach([&](const MeasurementRecord&) { ++visited; });
    EXPECT_EQ(visited, 1);
    // Still in the file.
    EXPECT_EQ(journal.Get(1)->measurementNumber, 1);
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM measurement"), "251");
}

TEST_F(JournalTest, AJournalOfANewerVersionIsReadButNeverChanged) {
    {
        Journal journal;
        ASSERT_TRUE(journal.Open(file));
        journal.Add(Sample(1));
        journal.Add(Sample(2));
    }
    // Raises the schema version behind the journal's back, with no journal open on the file.
    RawQuery(file, "PRAGMA user_version = 9");
    // Closing the last connection folds the write-ahead log into the main file, so this snapshot
    // holds the complete content.
    const std::string before = ReadFile(file);

    Journal journal;
    ASSERT_TRUE(journal.Open(file));
    auto problem = journal.TakeProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, JournalProblem::NewerSchema);
    EXPECT_EQ(problem->file, file);
    EXPECT_NE(problem->reason.find("9"), std::string::npos) << problem->reason;
    EXPECT_FALSE(journal.TakeProblem());
    EXPECT_FALSE(journal.IsWritable());
    EXPECT_EQ(journal.Page(0, 10).size(), 2u);
    // An id of 0 means that nothing was stored.
    EXPECT_EQ(journal.Add(Sample(3)), 0);
    // Would normally change what the list shows; here it must not write, which the byte comparison
    // below checks.
    journal.ClearList();
    journal.Close();
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(RawQuery(file, "PRAGMA user_version"), "9");
}

// One way to spoil a closed journal file; the name becomes the suffix of the test's name.
struct Damage {
    const char* name;
    void (*apply)(const std::string& file);
};

// Overwrites the second page of the file (a b-tree page of the measurements) with noise.
void DamagePages(const std::string& file) {
    std::string content = ReadFile(file);
    // More than three pages of 4096 bytes make sure that a whole second page exists. A failure
    // here leaves only this helper, not the calling test.
    ASSERT_GT(content.size(), 3u * 4096);
    // Covers offsets 4104 to 8191. The first eight bytes of the page stay, among them SQLite's
    // page type, so the page still looks like a b-tree page while its content is wrong. The byte
    // at 4104, for example, becomes 0x9D.
    for (std::size_t i = 4096 + 8; i < 2 * 4096; ++i)
        content[i] = static_cast<char>(0xA5 ^ (i * 7));
    WriteFile(file, content);
}

void NotADatabase(const std::string& file) {
    // Without SQLite's header string the file is refused as a database altogether, unlike the case
    // of a single bad page.
    WriteFile(file, std::string(8192, 'x'));
}

// JournalTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedJournal : public JournalTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedJournal, OpensFreshAndKeepsTheDamagedFileAside) {
    {
        // The scope closes the journal before its file is damaged. The 300 records make the file
        // large enough for DamagePages.
        Journal journal;
        ASSERT_TRUE(journal.Open(file));
        for (long n = 1; n <= 300; ++n)
            journal.Add(Sample(n));
    }
    GetParam().apply(file);
    // Taken after the damage, because the file set aside must match the damaged bytes exactly.
    const std::string damaged = ReadFile(file);

    Journal journal;
    ASSERT_TRUE(journal.Open(file));
    auto problem = journal.TakeProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, JournalProblem::Damaged);
    EXPECT_FALSE(problem->reason.empty());
    // Only the fixed part of the name is compared, as the ending is left open.
    EXPECT_NE(problem->keptAs.find("journal.sqlite.damaged-"), std::string::npos);
    EXPECT_EQ(ReadFile(problem->keptAs), damaged);
    EXPECT_FALSE(journal.TakeProblem());
    EXPECT_TRUE(journal.IsWritable());
    EXPECT_TRUE(journal.Page(0, 10).empty());
    EXPECT_GT(journal.Add(Sample(1)), 0);
    journal.Close();
    EXPECT_EQ(RawQuery(file, "PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedJournal,
                         testing::Values(Damage{"DamagedPages", DamagePages},
                                         Damage{"NotADatabase", NotADatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalTest, AJournalThatCannotBeCreatedIsSaidOnceWithFileAndReason) {
    // A regular file in the place of a folder makes creation fail for every user, whatever the
    // permissions.
    WriteFile(dir.File("plain"), "a file where the folder should be");
    const std::string impossible = dir.File("plain/tarvolin/journal.sqlite");
    Journal journal;
    EXPECT_FALSE(journal.Open(impossible));
    auto problem = journal.TakeProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, JournalProblem::CannotOpen);
    EXPECT_EQ(problem->file, impossible);
    EXPECT_FALSE(problem->reason.empty());
    EXPECT_FALSE(journal.TakeProblem());
    // After a failed Open, calls report failure by their results alone; the problem was told once
    // and must not be queued again.
    EXPECT_EQ(journal.Add(Sample(1)), 0);
    EXPECT_FALSE(journal.SetState(1, TypingState::Typed, 1));
    EXPECT_FALSE(journal.TakeProblem());
    EXPECT_TRUE(journal.Page(0, 10).empty());
}

// Runs the writer program on the arguments and returns the lines it printed. A negative
// killAfterMs lets it finish by itself; otherwise it is killed after that many milliseconds unless
// it ended sooner. Output written before the kill is still read.
QStringList RunWriter(const QStringList& arguments, int killAfterMs) {
    QProcess writer;
    writer.start(JOURNAL_WRITER, arguments);
    EXPECT_TRUE(writer.waitForStarted());
    if (killAfterMs >= 0) {
        writer.waitForFinished(killAfterMs);
        writer.kill();
    }
    writer.waitForFinished(30000);
    return QString::fromUtf8(writer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// A full disk: the file may grow no more. A run of failing writes is told once (again only
// after a write succeeded in between), and what was committed before stays.
TEST_F(JournalTest, AFullDiskIsSaidOnceAndKeepsWhatWasCommitted) {
    // The limit is 96 * 1024 = 98304 bytes, and the -1 lets the writer run to its end.
    const QStringList lines =
        RunWriter({QString::fromStdString(file), "limit", QString::number(96 * 1024)}, -1);
    int added = 0;
    QStringList problems;
    bool lastWasProblem = false;
    for (const QString& line : lines) {
        if (line.startsWith("added ")) {
            ++added;
            lastWasProblem = false;
            continue;
        }
        // Two problem lines may not be neighbours; only an "added" line in between allows another.
        EXPECT_FALSE(lastWasProblem) << "told twice in a row: " << line.toStdString();
        lastWasProblem = true;
        problems << line;
    }
    ASSERT_GT(added, 0);
    ASSERT_FALSE(problems.empty());
    for (const QString& problem : problems) {
        EXPECT_TRUE(
            problem.startsWith("problem " + QString::number(JournalProblem::CannotWrite) + " "))
            << problem.toStdString();
        // With a one-digit kind the prefix "problem N " takes 10 characters, so at least three
        // must be left for the reason.
        EXPECT_GT(problem.size(), 12) << "no reason given";
    }
    EXPECT_EQ(RawQuery(file, "PRAGMA integrity_check"), "ok");
    // Equality works both ways: no reported record is missing, and no failed write left a row
    // behind.
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM measurement"), std::to_string(added));
}

TEST_F(JournalTest, SurvivesBeingKilledWhileWritingWithNothingCommittedLost) {
    // Holds only ids the writer had printed before it died. A record committed but not yet printed
    // may also be in the file, so the check at the end asks for these ids and not for an equal
    // count.
    std::set<long long> committed;
    for (int run = 0; run < 200; ++run) {
        // The upper bound is exclusive, giving 2 to 39 ms. All 200 runs use the same file, so each
        // also has to open what the previous kill left.
        const int killAfter = static_cast<int>(QRandomGenerator::global()->bounded(2, 40));
        for (const QString& line : RunWriter({QString::fromStdString(file), "crash"}, killAfter))
            if (line.startsWith("added "))
                committed.insert(line.mid(6).toLongLong());
    }
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(RawQuery(file, "PRAGMA integrity_check"), "ok");
    Journal journal;
    ASSERT_TRUE(journal.Open(file)) << Problems(journal);
    // Recovering from the kills must not be reported as damage.
    EXPECT_EQ(Problems(journal), "");
    std::vector<long long> missing;
    for (long long id : committed)
        if (!journal.Get(id))
            missing.push_back(id);
    EXPECT_TRUE(missing.empty()) << missing.size() << " committed measurements missing";
}

TEST(JournalPath, CommandLineThenPortableTreeThenTheUsersDataFolder) {
    // The rows go down the order of precedence: a path from the command line wins, then the folder
    // of the settings file in a portable tree, then XDG_DATA_HOME, then HOME. A relative or empty
    // XDG_DATA_HOME counts as unset, and with neither variable the path is empty.
    struct Case {
        const char* commandLine;
        bool portable;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/j.sqlite", true, "/data", "/home/u", "/x/j.sqlite"},
        {"", true, "/data", "/home/u", "/opt/t/bin/journal.sqlite"},
        {"", false, "/data", "/home/u", "/data/tarvolin/journal.sqlite"},
        {"", false, nullptr, "/home/u", "/home/u/.local/share/tarvolin/journal.sqlite"},
        {"", false, "relative/dir", "/home/u", "/home/u/.local/share/tarvolin/journal.sqlite"},
        {"", false, "", "/home/u", "/home/u/.local/share/tarvolin/journal.sqlite"},
        {"", false, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Takes the place of the environment lookup, so the process's own variables play no part;
        // nullptr means unset.
        auto env = [&](const char* name) -> const char* {
            return std::string(name) == "XDG_DATA_HOME" ? c.xdgDataHome
                   : std::string(name) == "HOME"        ? c.home
                                                        : nullptr;
        };
        EXPECT_EQ(JournalPath(c.commandLine, "/opt/t/bin/Tarvolin.ini", c.portable, env),
                  c.expected)
            << c.commandLine << " " << c.portable << " "
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

TEST(RecordCodec, RefusesWhatIsNotAFieldList) {
    OutputSteps steps;
    // In turn: no length, fewer bytes than the length promises, a length that is no number, a
    // negative length, an unknown step, and an unknown step after two good ones.
    for (const char* bad : {"T", "T5:abc", "Tx:", "T-1:", "Q", "T3:abcI?"})
        EXPECT_FALSE(DecodeSteps(bad, steps)) << bad;
    std::vector<JournalFunction> functions;
    // The first ends after the name, the second has "x" among its values, and the third has a
    // character left after its last field.
    for (const char* bad : {"3:abc", "1:a3:1 x0:", "1:a1:10:X"})
        EXPECT_FALSE(DecodeFunctions(bad, functions)) << bad;
    // The explicit length 5 keeps the bytes after the embedded zero. The colon and digit resemble
    // a length field, so decoding must go by the count alone.
    const OutputSteps odd = {TextStep(std::string("a\0:9\xFF", 5)), ItemStep(), BlockStep()};
    ASSERT_TRUE(DecodeSteps(EncodeSteps(odd), steps));
    EXPECT_EQ(steps, odd);
}

} // namespace
