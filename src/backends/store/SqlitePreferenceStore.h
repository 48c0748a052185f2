// SqlitePreferenceStore.h — the preference store kept in one SQLite file, prefs.sqlite, in the data
// directory.
#pragma once

#include "backends/store/PendingJournal.h"
#include "backends/store/StoreLock.h"
#include "game/core/PreferenceStore.h"

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The file holds one table:
//
//     CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID
//
// `value` has no declared type, so each row keeps the storage class it was written with: INTEGER from
// SetInt, TEXT from SetString. A read for the other type (or any other class, from an outside edit)
// finds the key absent for that type; HasKey still sees it. Keys compare bytewise, so case matters, and
// keys and values only ever reach SQL as bound parameters. PRAGMA user_version is 1 for this layout.
//
// Durability: WAL journal with synchronous=NORMAL. Each set or delete is its own committed transaction
// the moment it returns, so a crash or kill of the game loses nothing; it reaches the disk's cache, not
// the platter. Save() checkpoints the log into the main file with a full sync (and syncs the directory
// once after the file was created), so what was saved also survives a power cut.
//
// A set that cannot be committed (the disk is full, another program holds the write lock longer than
// the short wait a frame can afford) is not dropped: it joins a queue of pending writes, reads see it at
// once, and Problem() says why it is not on disk. The next set, Save(), RetrySaving() and the end of the
// store commit the whole queue in one transaction, in order, so the file only ever holds a prefix of
// what was set: a later "NextLevel" never lands without the record that earned it. A later write of a
// key already queued updates that entry in place, which keeps this promise because the queue commits
// all at once or not at all.
//
// What is still queued when the store ends (another program kept the write lock through the last wait, the
// disk stayed full) is kept in a journal beside the file, prefs.sqlite.pending (PendingJournal). Open
// applies it, in order and before anything reads the store, and removes it once it is committed; until
// then the queue starts with it, so reads see it, and a store that cannot be written yet keeps it for the
// start after. A damaged journal is moved aside with one warning and the store is opened without it.
//
// Changes made while the saved progress could not be fully read (another program held the file when the
// game started and its write-ahead log was missed) were made on an incomplete view, so they never
// overwrite the file: when it can be opened, it is read again, and unless it holds exactly what was read
// at the start, nothing of this run is written (what an earlier journal kept still is) and the store is
// read-only for the rest of the run.
//
// Only one running game may hold the store: it keeps an exclusive flock on the data directory for its
// whole life (StoreLock). Main thread only.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class OpenStatus {
        Ok, // `store` is set.
        Busy, // Another running copy of the game holds the store; nothing was touched. Say so and end.
        // `store` is set: another program (not a copy of the game) holds the file. The store holds what
        // could be read of it, keeps every change in memory with Problem() InUse, and opens the file
        // and saves them, in order, on a later try (the next set, a retry, the end). Warn with `message`.
        InUse,
        // `store` is set: the disk was full as the store opened. As for InUse, the store holds what could
        // be read, keeps every change in memory with Problem() DiskFull, and opens the file and saves them
        // on a later try, once there is room. Warn with `message`.
        DiskFull,
        // `store` is set, but nothing set reaches the file in this run (it cannot be written, or is not a
        // file at all): the store holds what could be read of the file, possibly nothing, keeps every
        // change in memory and reports the Problem(). Warn with `message`.
        ReadOnly,
        Unavailable, // No store at all (the data directory is unusable); run on a MemoryPreferenceStore.
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Unavailable;
        std::unique_ptr<SqlitePreferenceStore> store;
        std::string message; // Not Ok: what failed and where, one line for the caller's warning.
        std::filesystem::path damagedCopy; // Ok: where a damaged store was moved before a fresh one began.
    };
    using Clock = std::time_t (*)();

    // Creates `dataDir` (and missing parents, mode 0700) when needed, takes the lock, opens the file and
    // runs PRAGMA quick_check. A damaged file (not a database, malformed, failing the check) is moved
    // aside with its side files to prefs.sqlite.damaged-<UTC time>, never over an existing file, one
    // warning line is logged, and a fresh store is opened. A file that can be read but not written is
    // read (read-only, without touching it) into a ReadOnly store; a directory in its place is never
    // touched. A file another program keeps locked is InUse when it can be read, else ReadOnly; a full
    // disk is DiskFull when what the file holds can be read (or there is no file yet), else ReadOnly. A
    // journal the last run left (kJournalName) is applied before Open returns. Busy, InUse, DiskFull,
    // ReadOnly and Unavailable are only reported; the caller writes the line. `clock` names damaged copies
    // (the wall clock when null). Blocks up to kOpenBusyTimeoutMs for another program's lock, and as long
    // again to save a journal.
    static OpenResult Open(const std::filesystem::path& dataDir, Clock clock = nullptr);

    static constexpr const char* kFileName = "prefs.sqlite";
    // Beside kFileName: the changes the last run could not save (see the class comment).
    static constexpr const char* kJournalName = "prefs.sqlite.pending";
    // How long a write waits for another program's write lock: briefly on the frame (a set and a retry
    // run inside a frame), longer where no frame waits (opening, and the last try as the store ends).
    // While writes are pending, sets and retries do not wait at all: the queue keeps them.
    static constexpr int kFrameBusyTimeoutMs = 100;
    static constexpr int kOpenBusyTimeoutMs = 2000;

    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;
    ~SqlitePreferenceStore() override;

    bool HasKey(std::string_view key) const override;
    std::optional<int> GetInt(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
    std::vector<std::string> Keys() const override;
    SaveProblem Problem() const override { return problem; }
    bool RetrySaving() override;

private:
    struct Connection;
    // No value: the key was deleted. A row of a storage class the store never writes has no value either.
    using Value = std::variant<int, std::string>;
    using PendingWrite = PendingChange; // No value: a delete.
    using Snapshot = std::map<std::string, std::optional<Value>, std::less<>>;

    SqlitePreferenceStore(StoreLock heldLock, Connection&& connection, std::filesystem::path file);
    // A store without a connection: `rows` is what could be read of the file. Read-only, nothing set
    // ever reaches the file; otherwise the file is opened on the next try (Connect).
    SqlitePreferenceStore(StoreLock heldLock, std::filesystem::path file, Snapshot rows, SaveProblem why,
        bool readOnly = true, int reportedRc = 0);

    // Queues what the last run's journal kept, ahead of everything else; a store with a connection then
    // commits it at once. A damaged journal is moved aside.
    void TakeJournal(std::time_t now);
    // The end of a store that could not commit its queue: keeps it in the journal, or says why it is lost.
    void KeepWhatIsLeft();

    // The value under `key` as the game sees it (pending writes first); `present` is HasKey.
    std::optional<Value> Read(std::string_view key, bool& present) const;
    void Write(std::string_view key, std::optional<Value> value);
    int StepWrite(std::string_view key, const std::optional<Value>& value);
    void Queue(std::string_view key, std::optional<Value> value);
    // Commits the whole queue in one transaction, waiting up to `waitMs` for the write lock (and first
    // opens the file, when another program held it at the start).
    bool Flush(int waitMs);
    // Opens the file that could not be opened at the start; on success what was read is dropped. When
    // that read was incomplete and the file now holds anything else, only the journal is committed and the
    // store turns read-only (see the class comment).
    bool Connect(int waitMs);
    bool ApplyJournalOnly(sqlite3* connection);
    void JournalCommitted();
    void NoteWriteFailure(std::string_view action, std::string_view key, int rc, const std::string& why);

    // A failure is logged once until a different one happens or the store works again, so a failing
    // disk does not flood the log with a line per frame.
    void ReportFailure(std::string_view action, std::string_view key, std::string_view outcome, int rc) const;
    void ReportFailure(std::string_view action, std::string_view key, std::string_view outcome, int rc,
        const std::string& why) const;
    void ClearFailure() const { lastFailure = 0; }

    StoreLock lock; // Declared first: released only after the database is closed.
    std::filesystem::path file;
    std::vector<std::filesystem::path> dirsToSync; // Whose new entries the next Save() makes durable.
    sqlite3* db = nullptr;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteValue = nullptr;
    mutable int lastFailure = 0;
    bool isReadOnly = false; // Nothing reaches the file in this run; `snapshot` holds what was read.
    Snapshot snapshot;
    std::vector<PendingWrite> pending; // In the order first written; see the class comment.
    std::map<std::string, std::size_t, std::less<>> pendingAt; // Key -> index in `pending`.
    SaveProblem problem = SaveProblem::None;
    std::filesystem::path journal;
    bool isJournalOnDisk = false; // Its changes are at the front of `pending` until committed.
    std::vector<PendingWrite> journaled; // What the journal holds, as read.
    bool isViewComplete = true; // `snapshot` is all the file held; else nothing of this run may land.
    bool isViewStale = false; // The file held more than was read: this run's changes are kept from it.
};

} // namespace platform
