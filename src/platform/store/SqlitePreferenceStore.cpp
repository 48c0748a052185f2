// SqlitePreferenceStore.cpp — opening, checking and recovering the store file, and its cached statements.
#include "platform/store/SqlitePreferenceStore.h"

#include "platform/Log.h"
#include "platform/store/DamagedCopy.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {
    // Rides out a brief lock by an outside tool; a store held for longer reports Busy.
    constexpr int kBusyTimeoutMs = 100;

    // `value` has no declared type, so SQLite keeps what it is given: the text "12" stays text and
    // the number 12 stays an integer. GetInt and GetString depend on that when they test the
    // column type. The primary key is what the upsert's conflict clause needs.
    constexpr const char* kCreateTable
        = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
    constexpr const char* kSelectValue = "SELECT value FROM prefs WHERE key = ?1";
    // Adds or replaces in one statement. The stored type is replaced along with the value, so a
    // text set over an integer leaves only the text.
    constexpr const char* kUpsertValue = "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) "
                                         "DO UPDATE SET value = excluded.value";
    constexpr const char* kDeleteValue = "DELETE FROM prefs WHERE key = ?1";

    // What an attempt to open came to. Damaged is the one outcome that gets the file moved aside;
    // the others leave it where it is.
    enum class Outcome { Ok, Damaged, Busy, Unavailable };

    // Codes not listed, such as an I/O error or a full disk, count as Unavailable, so a passing
    // fault does not get the file replaced.
    Outcome Classify(int rc)
    {
        // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
        // 517 & 0xff is 5, SQLITE_BUSY.
        switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::Busy;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Outcome::Damaged;
        default:
            return Outcome::Unavailable;
        }
    }

    std::string Quoted(const fs::path& path) { return EscapeControl(path.string()); }

    // stat follows symbolic links, so a link to a directory counts as one; a missing path does
    // not.
    bool IsDirectory(const fs::path& path)
    {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    // Like create_directories, but every directory made is private to the player (0700).
    bool MakeDataDir(const fs::path& dir, std::vector<fs::path>& created, std::string& error)
    {
        // Grows by one component at a time: for a/b/c it tries a, then a/b, then a/b/c, making
        // what is missing and noting it in `created` so that Save can sync the parents.
        fs::path partial;
        for (const auto& part : dir) {
            partial /= part;
            if (part.empty() || IsDirectory(partial))
                continue;
            // EEXIST is tolerated because another process may have made the directory since the
            // check above. If a plain file has the name, a later mkdir or the final check fails.
            if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
                error = "cannot create the data directory " + Quoted(partial) + ": " + std::strerror(errno);
                return false;
            }
            created.push_back(partial);
        }
        if (!IsDirectory(dir)) {
            error = "the data directory " + Quoted(dir) + " is not a directory";
            return false;
        }
        return true;
    }

    // A file that is not even shaped like a database is recognised before SQLite opens it: SQLite would
    // otherwise open an old "-wal" beside it and rebuild its "-shm", and the copy moved aside should be
    // what was found.
    bool HasDatabaseHeader(const fs::path& file, off_t size)
    {
        // The 15 characters and the terminating zero are exactly the 16 bytes that begin an SQLite
        // 3 database.
        static constexpr char kMagic[16] = "SQLite format 3";
        // The database header alone takes 100 bytes. Empty files are not passed in; SQLite treats
        // those as new databases.
        if (size < 100)
            return false;
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return true; // Unreadable: SQLite reports why.
        char header[sizeof kMagic];
        bool matches = ::read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header)
            && std::memcmp(header, kMagic, sizeof kMagic) == 0;
        ::close(fd);
        return matches;
    }

    // Makes the names in a directory durable, such as that of a new file; syncing the file alone
    // does not promise that. A false answer lets Save keep the directory for a later try.
    bool SyncDirectory(const fs::path& dir)
    {
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        bool synced = ::fsync(fd) == 0;
        ::close(fd);
        return synced;
    }

    // Binds text without copying: the statement is stepped and reset before the caller's text goes away.
    int BindText(sqlite3_stmt* statement, int index, std::string_view text)
    {
        // A null pointer would bind SQL NULL; an empty text must stay an empty text.
        const char* data = text.data() != nullptr ? text.data() : "";
        return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    // Leaves a cached statement ready for its next use, holding no pointer into the caller's text.
    class StatementUse {
    public:
        explicit StatementUse(sqlite3_stmt* used)
            : statement(used)
        {
        }
        StatementUse(const StatementUse&) = delete;
        StatementUse& operator=(const StatementUse&) = delete;
        ~StatementUse()
        {
            // The readers stop at the first row, which leaves the statement open; the reset ends
            // that read, which could otherwise hold up the checkpoint in Save. Bindings survive a
            // reset, hence the separate clear.
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }

    private:
        sqlite3_stmt* statement;
    };

    // Runs a statement and keeps the first column of its first row as text.
    int FirstRow(sqlite3* db, const char* sql, std::string& row)
    {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_step(statement);
        // Finding no row is a success too and leaves `row` as it was; Open recognises a missing
        // table by that.
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // Copied before the finalize below, which frees the text.
            row = text != nullptr ? text : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
        sqlite3_finalize(statement);
        return rc;
    }
}

// Holds a connection while it is opened and checked. The destructor closes whatever was reached,
// which covers the early returns; once the store has taken the handles they are null here, and
// closing does nothing.
struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteValue = nullptr;
    bool isNewFile = false;
    // Makes Fail answer Damaged for a plain SQLITE_ERROR, which Classify alone would call
    // Unavailable.
    bool notOurTable = false;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Abandon(); }

    // Closes without the checkpoint SQLite makes on a last close, so a file found damaged is moved aside
    // exactly as it was found.
    void Abandon()
    {
        if (db != nullptr)
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Statements go before the connection, since sqlite3_close_v2 keeps a connection alive
        // while some remain. Finalizing or closing null does nothing, so a half-finished Open can
        // be abandoned too.
        for (auto* statement : { selectValue, upsertValue, deleteValue })
            sqlite3_finalize(statement);
        sqlite3_close_v2(db);
        db = nullptr;
        selectValue = upsertValue = deleteValue = nullptr;
        notOurTable = false;
    }

    // SQLITE_ERROR here means the table lacks this store's columns or key.
    int PrepareStatements()
    {
        // Compiling doubles as the check of the table's shape: a missing column fails, and so does
        // the upsert when `key` is not unique. Statements compiled before a failure stay in their
        // fields for Abandon to finalize.
        for (auto [sql, statement] : { std::pair { kSelectValue, &selectValue },
                 std::pair { kUpsertValue, &upsertValue }, std::pair { kDeleteValue, &deleteValue } }) {
            int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (rc == SQLITE_ERROR) {
                notOurTable = true;
                return rc;
            }
            if (rc != SQLITE_OK)
                return rc;
        }
        return SQLITE_OK;
    }

    // The message belongs to the connection, so it is copied here, before Abandon closes it.
    // Without a connection the general text for the code is used.
    Outcome Fail(int rc, std::string& reason)
    {
        if (notOurTable) {
            reason = std::string("not a preference store: ") + sqlite3_errmsg(db);
            return Outcome::Damaged;
        }
        reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return Classify(rc);
    }

    // Goes from checks that only read (header, write access, quick_check, table shape) to steps
    // that may write: the journal mode and, where it is absent, the table. It can run again on the
    // same object after Abandon.
    Outcome Open(const fs::path& file, std::string& reason)
    {
        struct stat info;
        isNewFile = ::stat(file.c_str(), &info) != 0;
        // Only a non-empty regular file is judged by its header; a missing or empty one goes on to
        // become a new store.
        if (!isNewFile && S_ISREG(info.st_mode) && info.st_size > 0
            && !HasDatabaseHeader(file, info.st_size)) {
            reason = "not a database file";
            return Outcome::Damaged;
        }
        // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use
        // it at once. EXRESCODE asks for extended codes, which Classify cuts back.
        int rc = sqlite3_open_v2(file.c_str(), &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
            nullptr);
        // A failed open can still leave a handle in `db`: Fail reads its message and Abandon
        // closes it.
        if (rc != SQLITE_OK)
            return Fail(rc, reason);
        // SQLite may open a write-protected file read-only instead of failing, so this is asked
        // explicitly.
        if (sqlite3_db_readonly(db, "main") == 1) {
            reason = "the file cannot be written";
            return Outcome::Unavailable;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // The check comes before anything is written, so a damaged file is recognised as it was found.
        std::string check;
        if ((rc = FirstRow(db, "PRAGMA quick_check", check)) != SQLITE_OK)
            return Fail(rc, reason);
        // An intact file gives the single row "ok"; otherwise the first problem found becomes the
        // reason.
        if (check != "ok") {
            reason = "quick_check: " + check;
            return Outcome::Damaged;
        }

        // A table of this name in another shape is another program's file: found out before any write.
        std::string hasTable;
        if ((rc = FirstRow(
                 db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", hasTable))
            != SQLITE_OK)
            return Fail(rc, reason);
        if (!hasTable.empty() && (rc = PrepareStatements()) != SQLITE_OK)
            return Fail(rc, reason);

        std::string mode;
        if ((rc = FirstRow(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
            return Fail(rc, reason);
        if (mode != "wal")
            Log::Warn("Preferences: " + Quoted(file) + " cannot use a write-ahead log here (journal mode '"
                + EscapeControl(mode) + "'); every set is still committed at once");
        // With a write-ahead log, NORMAL does not sync at each commit: a set survives a crash of
        // the program, but a power cut may undo those since the last checkpoint, which Save makes.
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Fail(rc, reason);
        if (hasTable.empty()) {
            if ((rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(rc, reason);
            if ((rc = sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(rc, reason);
            // The statements name the table, so they cannot compile until it exists.
            if ((rc = PrepareStatements()) != SQLITE_OK)
                return Fail(rc, reason);
        }
        return Outcome::Ok;
    }
};

// Makes the directory, takes the lock, opens and checks the file, and recovers once from damage.
// `store` is set only on success; otherwise `message` says why. With a null `clock` the system
// time goes to the damaged copy.
SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& dataDir, Clock clock)
{
    OpenResult result;
    std::vector<fs::path> createdDirs;
    std::string error;
    if (!MakeDataDir(dataDir, createdDirs, error)) {
        result.message = error;
        return result;
    }
    // Held before the file is looked at, because recovery may move the file and another instance
    // must not be using it then.
    auto locked = StoreLock::Acquire(dataDir);
    if (locked.status != StoreLock::Status::Held) {
        result.status = locked.status == StoreLock::Status::Busy ? OpenStatus::Busy : OpenStatus::Unavailable;
        result.message = EscapeControl(locked.error);
        return result;
    }

    const fs::path file = dataDir / kFileName;
    Connection connection;
    std::string reason;
    Outcome outcome = connection.Open(file, reason);
    if (outcome == Outcome::Damaged) {
        connection.Abandon();
        auto copy = MoveAsideDamaged(file, clock != nullptr ? clock() : std::time(nullptr), error);
        if (!copy) {
            result.message
                = Quoted(file) + " is damaged (" + EscapeControl(reason) + ") and " + EscapeControl(error);
            return result;
        }
        Log::Warn("Preferences: " + Quoted(file) + " was damaged (" + EscapeControl(reason)
            + "); moved it to " + Quoted(copy->path) + " and started with fresh preferences");
        // Recorded before the second attempt counts, so the caller learns where the copy is even
        // if the fresh file cannot be opened.
        result.damagedCopy = copy->path;
        outcome = connection.Open(file, reason);
        if (outcome == Outcome::Damaged)
            outcome = Outcome::Unavailable; // A fresh file that fails is not the old damage; never loop.
    }
    switch (outcome) {
    case Outcome::Ok:
        break;
    case Outcome::Busy:
        result.status = OpenStatus::Busy;
        result.message = Quoted(file) + " is in use by another program: " + EscapeControl(reason);
        return result;
    default:
        result.message = "cannot open " + Quoted(file) + ": " + EscapeControl(reason);
        return result;
    }

    result.status = OpenStatus::Ok;
    const bool isNewFile = connection.isNewFile;
    result.store.reset(new SqlitePreferenceStore(std::move(locked.lock), std::move(connection), file));
    // A new file's name is an entry in `dataDir`, and a new directory's name is an entry in its
    // parent. With a and a/b just made, the list becomes a/b, "." and a.
    if (isNewFile)
        result.store->dirsToSync.push_back(dataDir);
    for (const auto& dir : createdDirs)
        result.store->dirsToSync.push_back(dir.has_parent_path() ? dir.parent_path() : fs::path("."));
    return result;
}

// exchange leaves nulls behind, so the Connection's destructor does not close what the store now
// owns.
SqlitePreferenceStore::SqlitePreferenceStore(StoreLock heldLock, Connection&& connection, fs::path storeFile)
    : lock(std::move(heldLock))
    , file(std::move(storeFile))
    , db(std::exchange(connection.db, nullptr))
    , selectValue(std::exchange(connection.selectValue, nullptr))
    , upsertValue(std::exchange(connection.upsertValue, nullptr))
    , deleteValue(std::exchange(connection.deleteValue, nullptr))
{
}

SqlitePreferenceStore::~SqlitePreferenceStore()
{
    // Finalized first: with statements left, the close would be put off, and its checkpoint with
    // it.
    for (auto* statement : { selectValue, upsertValue, deleteValue })
        sqlite3_finalize(statement);
    // The last close checkpoints the log into the main file.
    sqlite3_close_v2(db);
}

std::vector<std::string> SqlitePreferenceStore::Keys() const
{
    // Rare (the driver's dump): a one-off statement, sorted by key bytes.
    std::vector<std::string> keys;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &statement, nullptr) != SQLITE_OK)
        return keys;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The byte count keeps a key whole even if it contains a zero byte.
        int size = sqlite3_column_bytes(statement, 0);
        if (text)
            keys.emplace_back(text, std::size_t(size));
    }
    sqlite3_finalize(statement);
    return keys;
}

// True for a value of any type, so a key can exist while GetInt and GetString both return nothing.
bool SqlitePreferenceStore::HasKey(std::string_view key) const
{
    StatementUse use(selectValue);
    BindText(selectValue, 1, key);
    int rc = sqlite3_step(selectValue);
    // `key` is unique, so one step decides: ROW means found, DONE means absent, and another code
    // is a failure.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ReportFailure("read", key, "it reads as absent", rc);
        return false;
    }
    ClearFailure();
    return rc == SQLITE_ROW;
}

// Types are strict: a stored text "12" is not converted and reads as absent, just as a missing key
// does.
std::optional<int> SqlitePreferenceStore::GetInt(std::string_view key) const
{
    StatementUse use(selectValue);
    BindText(selectValue, 1, key);
    int rc = sqlite3_step(selectValue);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ReportFailure("read", key, "it reads as absent", rc);
        return std::nullopt;
    }
    ClearFailure();
    if (rc == SQLITE_DONE || sqlite3_column_type(selectValue, 0) != SQLITE_INTEGER)
        return std::nullopt;
    // Only an outside edit can store a wider integer; it is not a value of this store.
    sqlite3_int64 value = sqlite3_column_int64(selectValue, 0);
    // 3000000000, for example, is above INT_MAX (2147483647) and reads as absent rather than being
    // cut to fit.
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::string> SqlitePreferenceStore::GetString(std::string_view key) const
{
    StatementUse use(selectValue);
    BindText(selectValue, 1, key);
    int rc = sqlite3_step(selectValue);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ReportFailure("read", key, "it reads as absent", rc);
        return std::nullopt;
    }
    ClearFailure();
    if (rc == SQLITE_DONE || sqlite3_column_type(selectValue, 0) != SQLITE_TEXT)
        return std::nullopt;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(selectValue, 0));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(selectValue, 0)));
}

// Outside an explicit transaction the step commits on its own. A failure is logged and not
// returned, so the caller goes on with the old value still stored.
void SqlitePreferenceStore::SetInt(std::string_view key, int value)
{
    StatementUse use(upsertValue);
    BindText(upsertValue, 1, key);
    sqlite3_bind_int(upsertValue, 2, value);
    int rc = sqlite3_step(upsertValue);
    if (rc != SQLITE_DONE)
        return ReportFailure("set", key, "the value is not kept", rc);
    ClearFailure();
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value)
{
    StatementUse use(upsertValue);
    BindText(upsertValue, 1, key);
    // Binding can fail by itself, for a text beyond SQLite's size limit; the step is then skipped
    // and the bind's code is reported.
    int rc = BindText(upsertValue, 2, value);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(upsertValue);
    if (rc != SQLITE_DONE)
        return ReportFailure("set", key, "the value is not kept", rc);
    ClearFailure();
}

void SqlitePreferenceStore::DeleteKey(std::string_view key)
{
    StatementUse use(deleteValue);
    BindText(deleteValue, 1, key);
    // Deleting an absent key ends in DONE as well, so it is no failure.
    int rc = sqlite3_step(deleteValue);
    if (rc != SQLITE_DONE)
        return ReportFailure("delete", key, "the key stays", rc);
    ClearFailure();
}

// Outside WAL mode the checkpoint does nothing and succeeds. If it fails, the directories stay
// listed for the next Save, as does one that could not be synced.
void SqlitePreferenceStore::Save()
{
    // Copies the log into the main file, syncing both, and empties the log.
    int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return ReportFailure("save", "", "what was set since the last save may not survive a power cut", rc);
    // A new file's directory entry must be durable too, or a power cut can lose the whole file.
    std::erase_if(dirsToSync, [](const fs::path& dir) { return SyncDirectory(dir); });
    ClearFailure();
}

void SqlitePreferenceStore::ReportFailure(
    std::string_view action, std::string_view key, std::string_view outcome, int rc) const
{
    // A failure with the same code as the last one noted is not logged again, whichever key or
    // action it concerns, so a store that stays locked does not flood the log.
    if (rc == lastFailure)
        return;
    lastFailure = rc;
    std::string line = "Preferences: cannot " + std::string(action);
    if (!key.empty())
        line += " '" + EscapeControl(key) + "'";
    // The message is read while the caller's StatementUse is still alive, before the reset or
    // another call on the connection can replace it.
    line += " in " + Quoted(file) + ": " + EscapeControl(sqlite3_errmsg(db)) + "; " + std::string(outcome);
    Log::Warn(line);
}

} // namespace platform
