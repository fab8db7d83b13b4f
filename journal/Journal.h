// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement journal: every measurement the program fetches, in one SQLite file (WAL).
// A measurement is committed before its first key is typed; its typing state after the last.
// Nothing here throws or shows anything: what went wrong waits in TakeProblem, said once.

#include "journal/MeasurementRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

struct JournalProblem {
    enum Kind {
        CannotOpen,  // no journal this run; typing goes on without it
        CannotWrite, // a write failed (full disk, read-only file); later writes are tried again
        NewerSchema, // written by a newer version: opened read-only, left as it is
        Damaged,     // kept aside under keptAs; a fresh journal was started
    };
    Kind kind;
    std::string file;
    std::string reason; // as SQLite or the system said it
    std::string keptAs; // Damaged only
};

class Journal {
public:
    // The schema this version writes; a journal of a higher version is only read.
    static constexpr int SchemaVersion = 2;

    Journal() = default;
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens the file, creating it and its folder; false when there is no journal at all.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db != nullptr; }
    bool IsWritable() const { return db != nullptr && !readOnly; }
    const std::string& Path() const { return path; }

    // The problem not yet told to the operator, if any; each problem is handed out once, and a
    // failing write is handed out again only after a write has succeeded in between.
    std::optional<JournalProblem> TakeProblem();

    // Stores the measurement (its id and state ignored), committed and synced; its new id, or 0
    // when it could not be written.
    long long Add(const MeasurementRecord& record);
    // The typing state and the steps typed so far.
    bool SetState(long long id, TypingState state, int stepsTyped);
    // One more complete "Type again".
    bool CountTypedAgain(long long id);

    std::optional<MeasurementRecord> Get(long long id);
    // Up to count measurements of the list older than beforeId (0: the newest), newest first.
    std::vector<MeasurementRecord> Page(long long beforeId, int count);
    // Every measurement of the list, oldest first.
    void ForEach(const std::function<void(const MeasurementRecord&)>& visit);
    // Hides everything recorded so far from the list; nothing is deleted.
    void ClearList();

private:
    bool OpenFile(bool readOnlyOpen, std::string& reason);
    bool Prepare(std::string& reason);
    bool KeepAsideAndStartAgain(const std::string& reason);
    bool Execute(const char* sql);
    void WriteFailed(const std::string& reason);
    void WriteSucceeded() { writeFailureTold = false; }
    std::vector<MeasurementRecord> Query(const std::string& where, long long a, long long b,
                                         const char* order, int limit);
    std::string LastError() const;

    sqlite3* db = nullptr;
    std::string path;
    bool readOnly = false;
    bool writeFailureTold = false;
    long long listStartsAfter = 0; // ids up to this one are hidden from the list
    long long lastIdOfEarlierRuns = 0;
    std::vector<JournalProblem> problems;
};

// The version of the SQLite library the journal runs on, as the about box names it.
std::string JournalDatabaseVersion();

// Where the journal lives: the file given on the command line when there is one; for a portable
// tree beside the settings file; else $XDG_DATA_HOME/tarvolin/journal.sqlite, with
// ~/.local/share for an unset or relative XDG_DATA_HOME; empty without HOME. getEnv returns null
// for an unset name.
std::string JournalPath(const std::string& commandLineFile, const std::string& settingsFile,
                        bool portable, const std::function<const char*(const char*)>& getEnv);
