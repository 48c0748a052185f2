// SqlitePreferenceStore.h — the preference store kept in one SQLite file, prefs.sqlite, in the data
// directory.
#pragma once

#include "platform/PreferenceStore.h"
#include "platform/store/StoreLock.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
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
// Only one running game may hold the store: it keeps an exclusive flock on the data directory for its
// whole life (StoreLock). Main thread only.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class OpenStatus {
        Ok, // `store` is set.
        Busy, // Another running copy of the game holds the store; nothing was touched. Say so and end.
        Unavailable, // The store cannot be opened at all; run on a MemoryPreferenceStore and warn.
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Unavailable;
        std::unique_ptr<SqlitePreferenceStore> store;
        std::string message; // Busy or Unavailable: what failed and where, one line for the caller's warning.
        std::filesystem::path damagedCopy; // Ok: where a damaged store was moved before a fresh one began.
    };
    using Clock = std::time_t (*)();

    // Creates `dataDir` (and missing parents, mode 0700) when needed, takes the lock, opens the file and
    // runs PRAGMA quick_check. A damaged file (not a database, malformed, failing the check) is moved
    // aside with its side files to prefs.sqlite.damaged-<UTC time>, never over an existing file, one
    // warning line is logged, and a fresh store is opened. Busy and Unavailable are only reported; the
    // caller writes the line. `clock` names the damaged copy (the wall clock when null).
    static OpenResult Open(const std::filesystem::path& dataDir, Clock clock = nullptr);

    static constexpr const char* kFileName = "prefs.sqlite";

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

private:
    struct Connection;
    SqlitePreferenceStore(StoreLock heldLock, Connection&& connection, std::filesystem::path file);

    // A failure is logged once until a different one happens or the store works again, so a failing
    // disk does not flood the log with a line per frame.
    void ReportFailure(std::string_view action, std::string_view key, std::string_view outcome, int rc) const;
    void ClearFailure() const { lastFailure = 0; }

    StoreLock lock; // Declared first: released only after the database is closed.
    std::filesystem::path file;
    std::vector<std::filesystem::path> dirsToSync; // Whose new entries the next Save() makes durable.
    sqlite3* db = nullptr;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteValue = nullptr;
    mutable int lastFailure = 0;
};

} // namespace platform
