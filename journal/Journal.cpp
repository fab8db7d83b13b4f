// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"

#include "journal/RecordCodec.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>

namespace {

// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves the pointer null instead of reporting at once. Binding to a null
    // statement merely returns an error code, and Step then yields SQLITE_ERROR, so callers can
    // bind without checking and test the result of Step alone.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return statement != nullptr; }
    void Bind(int index, long long value) { sqlite3_bind_int64(statement, index, value); }
    void Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the string may be gone
        // before Step runs.
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    // Add passes temporaries here that die at the end of the call, which the copy made by
    // SQLITE_TRANSIENT allows. An empty string still has a non-null data pointer, so it is stored
    // as a zero-length blob and not as NULL, which the NOT NULL columns would refuse.
    void BindBlob(int index, const std::string& data) {
        sqlite3_bind_blob(statement, index, data.data(), static_cast<int>(data.size()),
                          SQLITE_TRANSIENT);
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return statement ? sqlite3_step(statement) : SQLITE_ERROR; }
    // A NULL column reads as 0. The max(id) queries rely on this, because max over an empty table
    // gives one row holding NULL.
    long long Integer(int column) { return sqlite3_column_int64(statement, column); }
    // Serves text and blob columns alike: the bytes are taken with their size, so a zero byte
    // inside does not cut them short. SQLite returns a null pointer for a zero-length blob, which
    // becomes an empty string.
    std::string Text(int column) {
        const void* data = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                    : std::string();
    }

private:
    sqlite3_stmt* statement = nullptr;
};

// The schema of each version, applied in turn to bring an older journal up to date.
const char* const Migrations[] = {
    // 0 -> 1
    "CREATE TABLE measurement ("
    " id INTEGER PRIMARY KEY,"
    " received_utc_ms INTEGER NOT NULL,"
    " received_local TEXT NOT NULL,"
    " instrument_name TEXT NOT NULL,"
    " device_type INTEGER NOT NULL,"
    " software_version TEXT NOT NULL,"
    " device_class TEXT NOT NULL,"
    " connection TEXT NOT NULL,"
    " conditions TEXT NOT NULL,"
    " measurement_number INTEGER NOT NULL,"
    " functions BLOB NOT NULL,"
    " steps BLOB NOT NULL,"
    " item_separator INTEGER NOT NULL,"
    " function_separator INTEGER NOT NULL,"
    " block_separator INTEGER NOT NULL,"
    " state INTEGER NOT NULL,"
    " steps_typed INTEGER NOT NULL,"
    " typed_again INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE setting (name TEXT PRIMARY KEY, value) WITHOUT ROWID;",
    // 1 -> 2: a measurement of which a function's request failed is marked
    "ALTER TABLE measurement ADD COLUMN complete INTEGER NOT NULL DEFAULT 1;",
};
// Entry n brings version n to n + 1, so the array length must equal the schema version. Adding a
// migration without raising SchemaVersion, or the reverse, stops the build.
static_assert(std::size(Migrations) == Journal::SchemaVersion);

// Query reads the result by position, 0 for id up to 18 for complete. A column added, removed or
// moved here needs the same change to the indexes there.
constexpr const char* Columns =
    "id, received_utc_ms, received_local, instrument_name, device_type, software_version,"
    " device_class, connection, conditions, measurement_number, functions, steps,"
    " item_separator, function_separator, block_separator, state, steps_typed, typed_again,"
    " complete";

// Decides whether a file may be moved aside and replaced. Other errors, such as a locked file or a
// refused permission, say nothing about the content, so the file then stays where it is. The
// comparison is with primary result codes, which OpenFile makes sure of.
bool IsDamage(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Gives for example "20260102-030405": digits and a hyphen, fit for a file name and sorting by
// time. It counts whole seconds, so two calls can return the same text.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

} // namespace

Journal::~Journal() {
    Close();
}

// Resetting the pointer makes a second call harmless and turns IsOpen and IsWritable false.
// OpenFile, the failure paths of Prepare and the destructor all rely on that.
void Journal::Close() {
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

std::optional<JournalProblem> Journal::TakeProblem() {
    if (problems.empty())
        return std::nullopt;
    // Copied before the erase, which destroys the front element. Problems are handed out in the
    // order they arose, so Damaged comes before whatever went wrong with the fresh file.
    JournalProblem problem = problems.front();
    problems.erase(problems.begin());
    return problem;
}

// Describes the most recent SQLite call on this connection, so it has to be called before another
// statement, a ROLLBACK or Close replaces or discards the error. A null handle after a failed open
// means that SQLite could not even allocate the connection.
std::string Journal::LastError() const {
    if (!db)
        return "out of memory";
    std::string reason = sqlite3_errmsg(db);
    // SQLite's words for a failed system call are vague ("disk I/O error"); the system's say
    // which (no space left, file too large, permission denied).
    const int code = sqlite3_errcode(db);
    const int error = sqlite3_system_errno(db);
    // The system's error number can be left over from an earlier failure, so it is added just for
    // result codes that come from file access. A full disk then reads like "database or disk is
    // full (No space left on device)".
    if (error != 0 && (code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN ||
                       code == SQLITE_READONLY || code == SQLITE_PERM))
        reason += std::string(" (") + std::strerror(error) + ")";
    return reason;
}

// sqlite3_exec runs all statements of the text in turn, which the first migration needs, as it
// creates two tables in one string. It stops at the first that fails.
bool Journal::Execute(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Journal::OpenFile(bool readOnlyOpen, std::string& reason) {
    Close();
    const int flags =
        readOnlyOpen ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLite normally hands back a connection even when opening fails. It carries the error text
    // and must still be closed, hence the reason is fetched first and Close follows.
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        reason = LastError();
        Close();
        return false;
    }
    // With extended codes off, results arrive as primary codes such as SQLITE_CORRUPT or
    // SQLITE_IOERR, which IsDamage and LastError compare against directly.
    sqlite3_extended_result_codes(db, 0);
    // Another instance of the program may be writing for a moment.
    sqlite3_busy_timeout(db, 2000);
    // SQLite falls back to reading when a file opened for writing is write-protected, and still
    // reports success. Asking the connection catches that case, so that IsWritable tells the
    // truth.
    readOnly = readOnlyOpen || sqlite3_db_readonly(db, "main") == 1;
    return true;
}

bool Journal::Open(const std::string& file) {
    path = file;
    problems.clear();
    writeFailureTold = false;
    if (file.empty()) {
        problems.push_back(
            {JournalProblem::CannotOpen, path, "neither HOME nor XDG_DATA_HOME is set", {}});
        return false;
    }
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // The error code is not looked at: if the folder could not be made, opening the file below
    // fails and reports the problem. A bare file name has no parent and needs no folder.
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);

    std::string reason;
    if (!OpenFile(false, reason)) {
        problems.push_back({JournalProblem::CannotOpen, path, reason, {}});
        return false;
    }
    return Prepare(reason);
}

// Checks, upgrades and reads the settings of an open file. Damage is handled here; false when
// no journal could be made of the file.
bool Journal::Prepare(std::string& reason) {
    // Opening does not yet read the file, so this query is the first to meet its content, and a
    // file that is no database shows itself here. A new, empty file gives version 0.
    int version = 0;
    int code = SQLITE_OK;
    {
        // The inner scope finalizes the statement before the code below may close the connection
        // and rename the file. With a statement still alive, sqlite3_close_v2 would keep the
        // connection, and with it the file, open.
        Statement statement(db, "PRAGMA user_version");
        code = statement.Ok() ? statement.Step() : sqlite3_errcode(db);
        if (code == SQLITE_ROW)
            version = static_cast<int>(statement.Integer(0));
    }
    if (code != SQLITE_ROW) {
        reason = LastError();
        if (IsDamage(code))
            return KeepAsideAndStartAgain(reason);
        problems.push_back({JournalProblem::CannotOpen, path, reason, {}});
        Close();
        return false;
    }

    if (version > SchemaVersion) {
        // A newer program's journal: read what we understand, change nothing.
        if (!readOnly) {
            // OpenFile closes the writable connection first and sets readOnly, after which
            // IsWritable is false and Add, SetState and CountTypedAgain return without touching
            // the file. On failure it has already closed the connection.
            if (!OpenFile(true, reason)) {
                problems.push_back({JournalProblem::CannotOpen, path, reason, {}});
                return false;
            }
        }
        problems.push_back({JournalProblem::NewerSchema,
                            path,
                            "schema version " + std::to_string(version) + ", this program knows " +
                                std::to_string(SchemaVersion),
                            {}});
    } else {
        // A page the quick check finds bad would fail some later read or write.
        std::string verdict;
        {
            Statement check(db, "PRAGMA quick_check(1)");
            code = check.Ok() ? check.Step() : sqlite3_errcode(db);
            verdict = code == SQLITE_ROW ? check.Text(0) : LastError();
        }
        // The check answers with the single row "ok" or with a description of the first fault
        // found. A row with another text therefore means damage even though the statement itself
        // succeeded, while an error code counts as damage just when IsDamage says so.
        if (code != SQLITE_ROW || verdict != "ok") {
            reason = verdict;
            if (code == SQLITE_ROW || IsDamage(code))
                return KeepAsideAndStartAgain(reason);
            problems.push_back({JournalProblem::CannotOpen, path, reason, {}});
            Close();
            return false;
        }
        if (!readOnly) {
            Statement mode(db, "PRAGMA journal_mode=WAL");
            mode.Step();
        }
        if (version < SchemaVersion && !readOnly) {
            // All steps and the new version number share one transaction, so a failure half way
            // leaves the old schema with its old number. BEGIN IMMEDIATE takes the write lock at
            // the start rather than at the first change.
            bool migrated = Execute("BEGIN IMMEDIATE");
            // Starts at the entry for the version found: a file at version 0 runs entries 0 and 1,
            // one at version 1 runs entry 1 alone, so its table is not created twice.
            for (int step = version; migrated && step < SchemaVersion; ++step)
                migrated = Execute(Migrations[step]);
            const std::string setVersion = "PRAGMA user_version=" + std::to_string(SchemaVersion);
            migrated = migrated && Execute(setVersion.c_str()) && Execute("COMMIT");
            if (!migrated) {
                // Read before the ROLLBACK, whose own result would replace the error that stopped
                // the migration.
                reason = LastError();
                Execute("ROLLBACK");
                problems.push_back({JournalProblem::CannotOpen, path, reason, {}});
                Close();
                return false;
            }
        } else if (version < SchemaVersion) {
            // Query names the columns of the current schema, so an older file that cannot be
            // upgraded cannot be read either. A read-only file already at the current version
            // stays open and merely gets a CannotWrite notice.
            problems.push_back({JournalProblem::CannotOpen, path, "the file is read-only", {}});
            Close();
            return false;
        }
        if (readOnly)
            problems.push_back({JournalProblem::CannotWrite, path, "the file is read-only", {}});
    }

    {
        // Without a stored row, as before the first ClearList, listStartsAfter keeps the value it
        // had.
        Statement setting(db, "SELECT value FROM setting WHERE name = 'list_starts_after'");
        if (setting.Step() == SQLITE_ROW)
            listStartsAfter = setting.Integer(0);
    }
    {
        // Ids up to this one existed before this opening. Query uses the mark to tell what an
        // earlier run left unfinished from what is waiting or being typed now. In an empty table
        // the maximum is NULL and the mark becomes 0.
        Statement last(db, "SELECT max(id) FROM measurement");
        if (last.Step() == SQLITE_ROW)
            lastIdOfEarlierRuns = last.Integer(0);
    }
    return true;
}

// Moves the damaged file away and runs Prepare on a new one under the old path. The connection is
// closed first, so that SQLite no longer holds the file while it is renamed.
bool Journal::KeepAsideAndStartAgain(const std::string& reason) {
    Close();
    // Never over an earlier damaged file of the same second.
    std::string keptAs = path + ".damaged-" + UtcStamp();
    std::error_code error;
    // If "journal.sqlite.damaged-20260102-030405" is taken, the same name with "-2" is tried, then
    // "-3" and so on up to "-99".
    for (int n = 2; std::filesystem::exists(keptAs, error) && n < 100; ++n)
        keptAs = path + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
    std::filesystem::rename(path, keptAs, error);
    if (error) {
        problems.push_back({JournalProblem::CannotOpen, path, reason + "; " + error.message(), {}});
        return false;
    }
    // The log belongs to the damaged file; the index of shared memory is rebuilt from it.
    std::error_code ignored;
    // The log takes the kept file's new name plus "-wal", where SQLite looks for it when that file
    // is opened. Failures here are ignored, as the main file has already been moved.
    if (std::filesystem::exists(path + "-wal", ignored))
        std::filesystem::rename(path + "-wal", keptAs + "-wal", ignored);
    std::filesystem::remove(path + "-shm", ignored);
    problems.push_back({JournalProblem::Damaged, path, reason, keptAs});
    std::string why;
    if (!OpenFile(false, why)) {
        problems.push_back({JournalProblem::CannotOpen, path, why, {}});
        return false;
    }
    // The old mark refers to ids of the file put aside. The new table counts from 1 again, so
    // keeping a mark of 500 would hide the first 500 new measurements.
    listStartsAfter = 0;
    return Prepare(why);
}

// Puts one problem in the queue for a run of failures. With a full disk each typed measurement
// causes several writes, and the operator would otherwise be told each time. WriteSucceeded arms
// it again.
void Journal::WriteFailed(const std::string& reason) {
    if (writeFailureTold)
        return;
    writeFailureTold = true;
    problems.push_back({JournalProblem::CannotWrite, path, reason, {}});
}

long long Journal::Add(const MeasurementRecord& record) {
    if (!IsWritable())
        return 0;
    // Synced to the disk before the first key: a power cut must not lose what was typed.
    Execute("PRAGMA synchronous=FULL");
    Statement insert(
        db, "INSERT INTO measurement (received_utc_ms, received_local, instrument_name,"
            " device_type, software_version, device_class, connection, conditions,"
            " measurement_number, functions, steps, item_separator, function_separator,"
            " block_separator, state, steps_typed, complete)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, 0, ?16)");
    if (insert.Ok()) {
        insert.Bind(1, record.receivedUtcMs);
        insert.Bind(2, record.receivedLocal);
        insert.Bind(3, record.instrument.name);
        insert.Bind(4, static_cast<long long>(record.instrument.deviceType));
        insert.Bind(5, record.instrument.softwareVersion);
        insert.Bind(6, record.instrument.deviceClass);
        insert.Bind(7, record.instrument.connection);
        insert.Bind(8, record.conditions);
        insert.Bind(9, static_cast<long long>(record.measurementNumber));
        insert.BindBlob(10, EncodeFunctions(record.functions));
        insert.BindBlob(11, EncodeSteps(record.steps));
        insert.Bind(12, record.itemSeparator);
        insert.Bind(13, record.functionSeparator);
        insert.Bind(14, record.blockSeparator);
        insert.Bind(15, static_cast<long long>(TypingState::Waiting));
        insert.Bind(16, record.complete ? 1LL : 0LL);
    }
    const int code = insert.Step();
    const std::string reason = code == SQLITE_DONE ? std::string() : LastError();
    Execute("PRAGMA synchronous=NORMAL");
    if (code != SQLITE_DONE) {
        WriteFailed(reason);
        return 0;
    }
    WriteSucceeded();
    return sqlite3_last_insert_rowid(db);
}

bool Journal::SetState(long long id, TypingState state, int stepsTyped) {
    if (!IsWritable())
        return false;
    // Not synced at once: a crash keeps it (the log is written), only a power cut may lose it.
    Statement update(db, "UPDATE measurement SET state = ?2, steps_typed = ?3 WHERE id = ?1");
    update.Bind(1, id);
    update.Bind(2, static_cast<long long>(state));
    update.Bind(3, stepsTyped);
    // An UPDATE that matches no row also ends with SQLITE_DONE, so true means that the write went
    // through, not that the id exists.
    if (update.Step() != SQLITE_DONE) {
        WriteFailed(LastError());
        return false;
    }
    WriteSucceeded();
    return true;
}

bool Journal::CountTypedAgain(long long id) {
    if (!IsWritable())
        return false;
    // The increment is done inside SQL, so no count has to be read first and two writers cannot
    // overwrite each other's addition.
    Statement update(db, "UPDATE measurement SET typed_again = typed_again + 1 WHERE id = ?1");
    update.Bind(1, id);
    if (update.Step() != SQLITE_DONE) {
        WriteFailed(LastError());
        return false;
    }
    WriteSucceeded();
    return true;
}

// The condition may use ?1 and ?2, which receive a and b; ?3 is the limit. The texts in where and
// order become part of the SQL, so they must be fixed strings as in the callers here, with values
// passed as parameters. The statement is finalized on return, and a closed journal gives an empty
// list.
std::vector<MeasurementRecord> Journal::Query(const std::string& where, long long a, long long b,
                                              const char* order, int limit) {
    std::vector<MeasurementRecord> records;
    if (!db)
        return records;
    const std::string sql = std::string("SELECT ") + Columns + " FROM measurement WHERE " + where +
                            " ORDER BY id " + order + " LIMIT ?3";
    Statement select(db, sql.c_str());
    select.Bind(1, a);
    select.Bind(2, b);
    select.Bind(3, limit);
    while (select.Step() == SQLITE_ROW) {
        MeasurementRecord record;
        record.id = select.Integer(0);
        record.receivedUtcMs = select.Integer(1);
        record.receivedLocal = select.Text(2);
        record.instrument.name = select.Text(3);
        record.instrument.deviceType = static_cast<std::uint32_t>(select.Integer(4));
        record.instrument.softwareVersion = select.Text(5);
        record.instrument.deviceClass = select.Text(6);
        record.instrument.connection = select.Text(7);
        record.conditions = select.Text(8);
        record.measurementNumber = static_cast<long>(select.Integer(9));
        // A row whose content cannot be read shows what it has; its steps stay empty.
        DecodeFunctions(select.Text(10), record.functions);
        DecodeSteps(select.Text(11), record.steps);
        record.itemSeparator = static_cast<int>(select.Integer(12));
        record.functionSeparator = static_cast<int>(select.Integer(13));
        record.blockSeparator = static_cast<int>(select.Integer(14));
        const long long state = select.Integer(15);
        // The number is checked before the cast, so a value unknown to this program, say 7 from a
        // newer one, reads as NotTyped rather than as an invalid enumerator.
        record.state = state >= 0 && state <= static_cast<long long>(TypingState::NotTyped)
                           ? static_cast<TypingState>(state)
                           : TypingState::NotTyped;
        record.stepsTyped = static_cast<int>(select.Integer(16));
        record.typedAgain = static_cast<int>(select.Integer(17));
        record.complete = select.Integer(18) != 0;
        // What an earlier run left typing or waiting ended with that run.
        if (record.id <= lastIdOfEarlierRuns) {
            if (record.state == TypingState::Typing)
                record.state = TypingState::Stopped;
            else if (record.state == TypingState::Waiting)
                record.state = TypingState::NotTyped;
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::optional<MeasurementRecord> Journal::Get(long long id) {
    // "?2 = ?2" holds for the bound 0 and filters nothing; it fills the second place of Query's
    // condition. The mark of ClearList is not applied, so a hidden measurement can still be
    // fetched by its id.
    std::vector<MeasurementRecord> records = Query("id = ?1 AND ?2 = ?2", id, 0, "ASC", 1);
    if (records.empty())
        return std::nullopt;
    return std::move(records.front());
}

std::vector<MeasurementRecord> Journal::Page(long long beforeId, int count) {
    // Keyset paging on the primary key: as fast for the last page as for the first.
    if (beforeId <= 0)
        beforeId = std::numeric_limits<long long>::max();
    // With the list starting after 40, beforeId 100 and count 20 give ids 99 down to 80 when there
    // are no gaps. The caller passes the last id received, 80, to get the next page.
    return Query("id > ?1 AND id < ?2", listStartsAfter, beforeId, "DESC", count);
}

void Journal::ForEach(const std::function<void(const MeasurementRecord&)>& visit) {
    constexpr int Chunk = 500;
    long long after = listStartsAfter;
    for (;;) {
        // Each chunk is read completely before visit is called, so no statement is open during the
        // callback and memory stays bounded to one chunk. 1200 rows come as 500, 500 and 200.
        std::vector<MeasurementRecord> records =
            Query("id > ?1 AND ?2 = ?2", after, 0, "ASC", Chunk);
        for (const MeasurementRecord& record : records)
            visit(record);
        // A short chunk is the last one. Exactly 1000 rows need a third, empty query, which
        // returns here, so back() below is not reached with an empty vector.
        if (records.size() < static_cast<std::size_t>(Chunk))
            return;
        after = records.back().id;
    }
}

void Journal::ClearList() {
    if (!db)
        return;
    Statement last(db, "SELECT max(id) FROM measurement");
    // The maximum keeps the mark from moving backwards, as it would with an empty table, whose
    // max(id) reads as 0. It is set before the check for writing, so a read-only journal also
    // hides its rows, though just in memory.
    if (last.Step() == SQLITE_ROW)
        listStartsAfter = std::max(listStartsAfter, last.Integer(0));
    if (!IsWritable())
        return;
    Statement store(
        db, "INSERT OR REPLACE INTO setting (name, value) VALUES ('list_starts_after', ?1)");
    store.Bind(1, listStartsAfter);
    if (store.Step() != SQLITE_DONE)
        WriteFailed(LastError());
    else
        WriteSucceeded();
}

std::string JournalDatabaseVersion() {
    return sqlite3_libversion();
}
