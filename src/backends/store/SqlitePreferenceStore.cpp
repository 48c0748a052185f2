// SqlitePreferenceStore.cpp — opening, checking and recovering the store file, and its cached statements.
#include "backends/store/SqlitePreferenceStore.h"

#include "backends/store/DamagedCopy.h"
#include "game/core/Log.h"

#include <cctype>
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

    constexpr const char* kCreateTable
        = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
    constexpr const char* kSelectValue = "SELECT value FROM prefs WHERE key = ?1";
    constexpr const char* kUpsertValue = "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) "
                                         "DO UPDATE SET value = excluded.value";
    constexpr const char* kDeleteValue = "DELETE FROM prefs WHERE key = ?1";

    enum class Outcome { Ok, Damaged, Busy, Unavailable };

    Outcome Classify(int rc)
    {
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

    // What the player is told when a write fails with `rc` (and the OS error behind it).
    SaveProblem ProblemOf(int rc, int osError)
    {
        switch (rc & 0xff) {
        case SQLITE_FULL:
            return SaveProblem::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SaveProblem::InUse;
        default:
            return osError == ENOSPC || osError == EDQUOT ? SaveProblem::DiskFull : SaveProblem::CannotWrite;
        }
    }

    std::string Quoted(const fs::path& path) { return EscapeControl(path.string()); }

    // A path as a "file:" URI, every byte outside the unreserved set percent-encoded, so that a '?', '#'
    // or '%' in the player's folder name stays part of the path.
    std::string FileUri(const fs::path& path)
    {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string uri = "file:";
        for (unsigned char c : path.string()) {
            if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
                uri += static_cast<char>(c);
            else {
                uri += '%';
                uri += kHex[c >> 4];
                uri += kHex[c & 15];
            }
        }
        return uri;
    }

    bool IsDirectory(const fs::path& path)
    {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    // Like create_directories, but every directory made is private to the player (0700).
    bool MakeDataDir(const fs::path& dir, std::vector<fs::path>& created, std::string& error)
    {
        fs::path partial;
        for (const auto& part : dir) {
            partial /= part;
            if (part.empty() || IsDirectory(partial))
                continue;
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
        static constexpr char kMagic[16] = "SQLite format 3";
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
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            row = text != nullptr ? text : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
        sqlite3_finalize(statement);
        return rc;
    }

    // A row's value as the store reads it: INTEGER within 32 bits, or TEXT; anything else has none.
    template <class Value> std::optional<Value> ColumnValue(sqlite3_stmt* statement, int column)
    {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            // Only an outside edit can store a wider integer; it is not a value of this store.
            sqlite3_int64 value = sqlite3_column_int64(statement, column);
            if (value < INT_MIN || value > INT_MAX)
                return std::nullopt;
            return std::optional<Value>(std::in_place, std::in_place_index<0>, static_cast<int>(value));
        }
        case SQLITE_TEXT: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::optional<Value>(std::in_place, std::in_place_index<1>, text,
                static_cast<size_t>(sqlite3_column_bytes(statement, column)));
        }
        default:
            return std::nullopt;
        }
    }

    // Every row of the prefs table through an open connection; SQLITE_DONE when all were read.
    template <class Snapshot> int ReadAllRows(sqlite3* db, Snapshot& rows)
    {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(statement);
            if (rc != SQLITE_ROW)
                break;
            auto key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (key != nullptr)
                rows[std::string(key, static_cast<size_t>(sqlite3_column_bytes(statement, 0)))]
                    = ColumnValue<typename Snapshot::mapped_type::value_type>(statement, 1);
        }
        sqlite3_finalize(statement);
        return rc;
    }

    // Every row of a store file, read without writing anything: read-only first (which needs the "-shm"
    // beside the file, or to be allowed to make it), then as an immutable file, which reads the main
    // file alone. That misses what only the write-ahead log holds, so it is the last resort.
    template <class Snapshot>
    bool ReadRows(const fs::path& file, Snapshot& rows, std::string& note,
        int waitMs = SqlitePreferenceStore::kOpenBusyTimeoutMs)
    {
        struct Attempt {
            std::string name;
            int flags;
        };
        const Attempt attempts[] = {
            { file.string(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE },
            { FileUri(file) + "?immutable=1",
                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE },
        };
        for (const auto& attempt : attempts) {
            sqlite3* db = nullptr;
            int rc = sqlite3_open_v2(attempt.name.c_str(), &db, attempt.flags, nullptr);
            Snapshot read;
            if (rc == SQLITE_OK) {
                sqlite3_busy_timeout(db, waitMs);
                rc = ReadAllRows(db, read);
            }
            note = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close_v2(db);
            if (rc == SQLITE_DONE) {
                rows = std::move(read);
                std::error_code ec;
                if (&attempt != &attempts[0] && fs::file_size(file.string() + "-wal", ec) > 0 && !ec)
                    note = "the changes still in its write-ahead log could not be read";
                else
                    note.clear();
                return true;
            }
        }
        return false;
    }
}

struct SqlitePreferenceStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteValue = nullptr;
    bool isNewFile = false;
    bool notOurTable = false;
    int failRc = SQLITE_OK; // Why the last Open failed, with the OS error behind it.
    int failErrno = 0;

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

    Outcome Fail(int rc, std::string& reason)
    {
        if (notOurTable) {
            reason = std::string("not a preference store: ") + sqlite3_errmsg(db);
            return Outcome::Damaged;
        }
        failRc = rc;
        failErrno = db != nullptr ? sqlite3_system_errno(db) : 0;
        reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return Classify(rc);
    }

    Outcome Open(
        const fs::path& file, std::string& reason, int waitMs = SqlitePreferenceStore::kOpenBusyTimeoutMs)
    {
        struct stat info;
        isNewFile = ::stat(file.c_str(), &info) != 0;
        if (!isNewFile && S_ISREG(info.st_mode) && info.st_size > 0
            && !HasDatabaseHeader(file, info.st_size)) {
            reason = "not a database file";
            return Outcome::Damaged;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
            nullptr);
        if (rc != SQLITE_OK)
            return Fail(rc, reason);
        if (sqlite3_db_readonly(db, "main") == 1) {
            failRc = SQLITE_READONLY;
            reason = "the file cannot be written";
            return Outcome::Unavailable;
        }
        sqlite3_busy_timeout(db, waitMs);

        // The check comes before anything is written, so a damaged file is recognised as it was found.
        std::string check;
        if ((rc = FirstRow(db, "PRAGMA quick_check", check)) != SQLITE_OK)
            return Fail(rc, reason);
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
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Fail(rc, reason);
        if (hasTable.empty()) {
            if ((rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(rc, reason);
            if ((rc = sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(rc, reason);
            if ((rc = PrepareStatements()) != SQLITE_OK)
                return Fail(rc, reason);
        }
        sqlite3_busy_timeout(db, kFrameBusyTimeoutMs);
        return Outcome::Ok;
    }
};

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& dataDir, Clock clock)
{
    OpenResult result;
    std::vector<fs::path> createdDirs;
    std::string error;
    if (!MakeDataDir(dataDir, createdDirs, error)) {
        result.message = error;
        return result;
    }
    auto locked = StoreLock::Acquire(dataDir);
    if (locked.status != StoreLock::Status::Held) {
        result.status = locked.status == StoreLock::Status::Busy ? OpenStatus::Busy : OpenStatus::Unavailable;
        result.message = EscapeControl(locked.error);
        return result;
    }

    const fs::path file = dataDir / kFileName;
    const std::time_t now = clock != nullptr ? clock() : std::time(nullptr);
    Connection connection;
    std::string reason;
    Outcome outcome = connection.Open(file, reason);
    bool damagedInPlace = false;
    if (outcome == Outcome::Damaged) {
        connection.Abandon();
        auto copy = MoveAsideDamaged(file, now, error);
        if (!copy) {
            reason = "damaged (" + reason + ") and " + error;
            damagedInPlace = true;
            outcome = Outcome::Unavailable;
        } else {
            Log::Warn("Preferences: " + Quoted(file) + " was damaged (" + EscapeControl(reason)
                + "); moved it to " + Quoted(copy->path) + " and started with fresh preferences");
            result.damagedCopy = copy->path;
            outcome = connection.Open(file, reason);
            if (outcome == Outcome::Damaged)
                outcome = Outcome::Unavailable; // A fresh file that fails is not the old damage; never loop.
        }
    }
    switch (outcome) {
    case Outcome::Ok:
        break;
    case Outcome::Busy: {
        // Our lock on the data directory keeps other copies of the game out, so this is another program
        // (a database tool, a backup) holding the file. As when it holds the write lock later, the game
        // plays on: with what can be read now, the changes waiting in memory until the file is free. A
        // file that cannot even be read is not written later either: changes made without the saved
        // progress in view could overwrite it.
        connection.Abandon();
        result.message = Quoted(file) + " is in use by another program: " + EscapeControl(reason);
        Snapshot rows;
        std::string note;
        const bool read = ReadRows(file, rows, note, 0);
        if (read) {
            result.status = OpenStatus::InUse;
            result.message += "; playing on with the progress read from it";
            if (!note.empty())
                result.message += " (" + note + "; nothing played now is saved over it)";
        } else {
            result.status = OpenStatus::ReadOnly;
            result.message += "; its progress cannot be read either (" + EscapeControl(note) + ")";
        }
        result.store.reset(new SqlitePreferenceStore(
            std::move(locked.lock), file, std::move(rows), SaveProblem::InUse, !read, SQLITE_BUSY));
        result.store->isViewComplete = note.empty();
        result.store->TakeJournal(now);
        return result;
    }
    default: {
        // The progress in a file that cannot be written is still the player's: read it, keep what is
        // played now in memory, and say so. Nothing here writes, moves or removes anything.
        connection.Abandon();
        result.status = OpenStatus::ReadOnly;
        result.message = "cannot open " + Quoted(file) + ": " + EscapeControl(reason);
        struct stat info;
        const bool exists = ::stat(file.c_str(), &info) == 0;
        const bool isFile = exists && S_ISREG(info.st_mode);
        // A directory (or anything else) in the file's place holds no progress, and is never touched.
        SaveProblem why = isFile || !exists ? ProblemOf(connection.failRc, connection.failErrno)
                                            : SaveProblem::CannotOpen;
        Snapshot rows;
        std::string note;
        bool read = !exists || connection.isNewFile;
        if (isFile && !damagedInPlace && !connection.isNewFile) {
            if (!(read = ReadRows(file, rows, note)))
                result.message += "; its progress cannot be read either (" + EscapeControl(note) + ")";
            else if (!note.empty())
                result.message += "; " + note;
        }
        // A full disk is the one cause here that the player can end while the game runs (the notice asks
        // them to free space): as when the disk fills during play, the changes wait and the file is opened
        // and written once there is room. Progress that could not be read is never written over.
        const bool waitForRoom = why == SaveProblem::DiskFull && read && !damagedInPlace;
        if (waitForRoom) {
            result.status = OpenStatus::DiskFull;
            result.message += "; playing on, saving once there is room";
        }
        result.store.reset(new SqlitePreferenceStore(
            std::move(locked.lock), file, std::move(rows), why, !waitForRoom, connection.failRc));
        result.store->isViewComplete = note.empty();
        if (connection.isNewFile)
            result.store->dirsToSync.push_back(dataDir);
        result.store->TakeJournal(now);
        return result;
    }
    }

    result.status = OpenStatus::Ok;
    const bool isNewFile = connection.isNewFile;
    result.store.reset(new SqlitePreferenceStore(std::move(locked.lock), std::move(connection), file));
    if (isNewFile)
        result.store->dirsToSync.push_back(dataDir);
    for (const auto& dir : createdDirs)
        result.store->dirsToSync.push_back(dir.has_parent_path() ? dir.parent_path() : fs::path("."));
    result.store->TakeJournal(now);
    return result;
}

SqlitePreferenceStore::SqlitePreferenceStore(StoreLock heldLock, Connection&& connection, fs::path storeFile)
    : lock(std::move(heldLock))
    , file(std::move(storeFile))
    , db(std::exchange(connection.db, nullptr))
    , selectValue(std::exchange(connection.selectValue, nullptr))
    , upsertValue(std::exchange(connection.upsertValue, nullptr))
    , deleteValue(std::exchange(connection.deleteValue, nullptr))
    , journal(file.parent_path() / kJournalName)
{
}

SqlitePreferenceStore::SqlitePreferenceStore(
    StoreLock heldLock, fs::path storeFile, Snapshot rows, SaveProblem why, bool readOnly, int reportedRc)
    : lock(std::move(heldLock))
    , file(std::move(storeFile))
    , lastFailure(readOnly ? 0 : reportedRc) // The caller has already said why the file is not open.
    , isReadOnly(readOnly)
    , snapshot(std::move(rows))
    , problem(why)
    , journal(file.parent_path() / kJournalName)
{
}

void SqlitePreferenceStore::TakeJournal(std::time_t now)
{
    std::vector<PendingWrite> kept;
    std::string why;
    switch (PendingJournal::Read(journal, kept, why)) {
    case PendingJournal::Found::None:
        return;
    case PendingJournal::Found::Unreadable:
        Log::Warn("Preferences: cannot read " + Quoted(journal) + " (" + EscapeControl(why)
            + "), which keeps changes an earlier run could not save; it is left for the next start");
        return;
    case PendingJournal::Found::Damaged: {
        std::string error;
        auto copy = MoveAsideDamaged(journal, now, error);
        Log::Warn("Preferences: " + Quoted(journal) + " was damaged (" + EscapeControl(why)
            + "); the changes in it are not applied and "
            + (copy ? "it was moved to " + Quoted(copy->path)
                    : "it is left in place: " + EscapeControl(error)));
        return;
    }
    case PendingJournal::Found::Read:
        break;
    }
    isJournalOnDisk = true;
    for (auto& change : kept)
        Queue(change.key, change.value);
    journaled = std::move(kept);
    Log::Info("Preferences: found " + std::to_string(journaled.size()) + " change(s) in " + Quoted(journal)
        + " that an earlier run could not save; saving them before anything is read");
    if (db != nullptr && !pending.empty())
        Flush(kOpenBusyTimeoutMs);
    else if (db != nullptr)
        JournalCommitted();
}

void SqlitePreferenceStore::JournalCommitted()
{
    isJournalOnDisk = false;
    journaled.clear();
    std::string error;
    if (!PendingJournal::Remove(journal, error))
        Log::Warn("Preferences: the changes kept in " + Quoted(journal) + " are saved, but "
            + EscapeControl(error) + "; the next start would apply them again");
}

bool SqlitePreferenceStore::Connect(int waitMs)
{
    Connection connection;
    std::string reason;
    if (connection.Open(file, reason, waitMs) != Outcome::Ok) {
        ReportFailure("open", "", "the changes wait in memory; trying again later",
            connection.failRc != SQLITE_OK ? connection.failRc : SQLITE_ERROR, reason);
        return false;
    }
    if (!isViewComplete) {
        // The game has played on what could be read at the start. Only when the file holds exactly that
        // were its changes made with the saved progress in view.
        Snapshot now;
        if (int rc = ReadAllRows(connection.db, now); rc != SQLITE_DONE) {
            ReportFailure("read", "", "the changes wait in memory; trying again later", rc,
                sqlite3_errmsg(connection.db));
            return false;
        }
        if (now != snapshot) {
            isViewStale = true;
            const bool journalSaved = ApplyJournalOnly(connection.db);
            isReadOnly = true;
            problem = SaveProblem::CannotWrite;
            ClearFailure();
            Log::Warn("Preferences: " + Quoted(file) + " holds progress that could not be read when the game "
                + "started; " + (journalSaved ? "" : "the changes kept from an earlier run still wait, and ")
                + "nothing played in this run is saved over it (it shows at the next start)");
            return false;
        }
        isViewComplete = true;
    }
    db = std::exchange(connection.db, nullptr);
    selectValue = std::exchange(connection.selectValue, nullptr);
    upsertValue = std::exchange(connection.upsertValue, nullptr);
    deleteValue = std::exchange(connection.deleteValue, nullptr);
    snapshot.clear(); // The file itself is read from now on, under what is still waiting.
    Log::Info("Preferences: " + Quoted(file)
        + (problem == SaveProblem::InUse ? " is no longer held by another program; it is open"
                                         : " can be written now; it is open"));
    if (pending.empty())
        problem = SaveProblem::None;
    ClearFailure();
    return true;
}

bool SqlitePreferenceStore::ApplyJournalOnly(sqlite3* connection)
{
    if (!isJournalOnDisk)
        return true;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    int rc = sqlite3_exec(connection, "PRAGMA synchronous=FULL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(connection, kUpsertValue, -1, &upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(connection, kDeleteValue, -1, &remove, nullptr);
    for (std::size_t i = 0; rc == SQLITE_OK && i < journaled.size(); ++i) {
        const auto& change = journaled[i];
        sqlite3_stmt* statement = change.value ? upsert : remove;
        StatementUse use(statement);
        rc = BindText(statement, 1, change.key);
        if (rc == SQLITE_OK && change.value) {
            if (const int* number = std::get_if<int>(&*change.value))
                rc = sqlite3_bind_int(statement, 2, *number);
            else
                rc = BindText(statement, 2, std::get<std::string>(*change.value));
        }
        if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(connection) == 0)
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        ReportFailure("save", "", "the changes kept from an earlier run stay for the next start", rc,
            sqlite3_errmsg(connection));
        return false;
    }
    Log::Info("Preferences: saved the " + std::to_string(journaled.size()) + " change(s) kept in "
        + Quoted(journal));
    JournalCommitted();
    return true;
}

SqlitePreferenceStore::~SqlitePreferenceStore()
{
    // The last chance for what is still queued; no frame waits any more, so it may wait longer.
    if (!pending.empty() && !Flush(kOpenBusyTimeoutMs))
        KeepWhatIsLeft();
    for (auto* statement : { selectValue, upsertValue, deleteValue })
        sqlite3_finalize(statement);
    // The last close checkpoints the log into the main file.
    sqlite3_close_v2(db);
}

void SqlitePreferenceStore::KeepWhatIsLeft()
{
    const std::string count = std::to_string(pending.size()) + " change(s)";
    const std::string stays = isJournalOnDisk
        ? " (what " + Quoted(journal) + " kept from an earlier run stays there for the next start)"
        : "";
    if (!isViewComplete || isViewStale) {
        Log::Warn("Preferences: " + count + " made while the saved progress in " + Quoted(file)
            + " could not be fully read are not saved over it; they are lost" + stays);
        return;
    }
    if (isReadOnly) {
        Log::Warn("Preferences: " + count + " could not be saved in " + Quoted(file)
            + " before the game ended; they are lost" + stays);
        return;
    }
    std::string error;
    if (!PendingJournal::Write(journal, pending, error)) {
        Log::Warn("Preferences: " + count + " could not be saved in " + Quoted(file)
            + " before the game ended, nor kept for the next start (" + EscapeControl(error)
            + "); they are lost" + stays);
        return;
    }
    Log::Warn("Preferences: " + count + " could not be saved in " + Quoted(file)
        + " before the game ended; kept them in " + Quoted(journal) + ", to be saved at the next start");
}

std::vector<std::string> SqlitePreferenceStore::Keys() const
{
    // Rare (the driver's dump): a one-off statement, sorted by key bytes, with the pending writes on top.
    std::map<std::string, bool, std::less<>> keys;
    for (const auto& [key, value] : snapshot)
        keys[key] = true;
    sqlite3_stmt* statement = nullptr;
    if (db != nullptr
        && sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &statement, nullptr)
            == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            int size = sqlite3_column_bytes(statement, 0);
            if (text)
                keys[std::string(text, std::size_t(size))] = true;
        }
        sqlite3_finalize(statement);
    }
    for (const auto& write : pending)
        keys[write.key] = write.value.has_value();
    std::vector<std::string> present;
    for (auto& [key, isThere] : keys)
        if (isThere)
            present.push_back(key);
    return present;
}

std::optional<SqlitePreferenceStore::Value> SqlitePreferenceStore::Read(
    std::string_view key, bool& present) const
{
    // What is waiting to be saved is what the game last set: reads must see it.
    if (auto at = pendingAt.find(key); at != pendingAt.end()) {
        present = pending[at->second].value.has_value();
        return pending[at->second].value;
    }
    if (db == nullptr) {
        auto found = snapshot.find(key);
        present = found != snapshot.end();
        return present ? found->second : std::nullopt;
    }
    StatementUse use(selectValue);
    BindText(selectValue, 1, key);
    int rc = sqlite3_step(selectValue);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ReportFailure("read", key, "it reads as absent", rc);
        present = false;
        return std::nullopt;
    }
    ClearFailure();
    present = rc == SQLITE_ROW;
    return present ? ColumnValue<Value>(selectValue, 0) : std::nullopt;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const
{
    bool present = false;
    Read(key, present);
    return present;
}

std::optional<int> SqlitePreferenceStore::GetInt(std::string_view key) const
{
    bool present = false;
    auto value = Read(key, present);
    if (const int* number = value ? std::get_if<int>(&*value) : nullptr)
        return *number;
    return std::nullopt;
}

std::optional<std::string> SqlitePreferenceStore::GetString(std::string_view key) const
{
    bool present = false;
    auto value = Read(key, present);
    if (auto* text = value ? std::get_if<std::string>(&*value) : nullptr)
        return std::move(*text);
    return std::nullopt;
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value)
{
    Write(key, std::optional<Value>(std::in_place, std::in_place_index<0>, value));
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value)
{
    Write(key, std::optional<Value>(std::in_place, std::in_place_index<1>, value));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

int SqlitePreferenceStore::StepWrite(std::string_view key, const std::optional<Value>& value)
{
    sqlite3_stmt* statement = value ? upsertValue : deleteValue;
    StatementUse use(statement);
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK && value) {
        if (const int* number = std::get_if<int>(&*value))
            rc = sqlite3_bind_int(statement, 2, *number);
        else
            rc = BindText(statement, 2, std::get<std::string>(*value));
    }
    return rc == SQLITE_OK ? sqlite3_step(statement) : rc;
}

void SqlitePreferenceStore::Write(std::string_view key, std::optional<Value> value)
{
    if (pending.empty() && !isReadOnly && db != nullptr) {
        // The usual case: one statement, committed on its own.
        int rc = StepWrite(key, value);
        if (rc == SQLITE_DONE) {
            ClearFailure();
            return;
        }
        std::string why = sqlite3_errmsg(db);
        Queue(key, std::move(value));
        NoteWriteFailure("set", key, rc, why);
        return;
    }
    // Something is already waiting: this write goes behind it, and they land together or not at all.
    Queue(key, std::move(value));
    if (!isReadOnly)
        Flush(0);
}

void SqlitePreferenceStore::Queue(std::string_view key, std::optional<Value> value)
{
    if (auto at = pendingAt.find(key); at != pendingAt.end()) {
        pending[at->second].value = std::move(value);
        return;
    }
    pendingAt.emplace(std::string(key), pending.size());
    pending.push_back({ std::string(key), std::move(value) });
}

bool SqlitePreferenceStore::Flush(int waitMs)
{
    if (isReadOnly)
        return pending.empty();
    if (db == nullptr && !Connect(waitMs))
        return false;
    if (pending.empty())
        return true;
    sqlite3_busy_timeout(db, waitMs);
    // The journal goes once its changes are committed, so their commit must survive a power cut too.
    if (isJournalOnDisk)
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (std::size_t i = 0; rc == SQLITE_OK && i < pending.size(); ++i)
        if (int stepped = StepWrite(pending[i].key, pending[i].value); stepped != SQLITE_DONE)
            rc = stepped;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, kFrameBusyTimeoutMs);
    const std::string why = rc != SQLITE_OK ? sqlite3_errmsg(db) : "";
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (isJournalOnDisk)
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        NoteWriteFailure("save", "", rc, why);
        return false;
    }
    Log::Info("Preferences: saved the " + std::to_string(pending.size()) + " change(s) that were waiting in "
        + Quoted(file));
    pending.clear();
    pendingAt.clear();
    problem = SaveProblem::None;
    ClearFailure();
    if (isJournalOnDisk)
        JournalCommitted();
    return true;
}

void SqlitePreferenceStore::NoteWriteFailure(
    std::string_view action, std::string_view key, int rc, const std::string& why)
{
    // One line per episode (or change of cause): retries every second must not flood the log.
    const SaveProblem was = problem;
    problem = ProblemOf(rc, sqlite3_system_errno(db));
    if (was == problem)
        return;
    lastFailure = 0;
    ReportFailure(action, key,
        "kept in memory with " + std::to_string(pending.size()) + " change(s) waiting; trying again later",
        rc, why);
}

bool SqlitePreferenceStore::RetrySaving() { return Flush(0); }

void SqlitePreferenceStore::Save()
{
    if (isReadOnly)
        return;
    // Pending writes first: a checkpoint is only worth its sync once they are in.
    if (!Flush(0) || db == nullptr)
        return;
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
    ReportFailure(action, key, outcome, rc, sqlite3_errmsg(db));
}

void SqlitePreferenceStore::ReportFailure(std::string_view action, std::string_view key,
    std::string_view outcome, int rc, const std::string& why) const
{
    if (rc == lastFailure)
        return;
    lastFailure = rc;
    std::string line = "Preferences: cannot " + std::string(action);
    if (!key.empty())
        line += " '" + EscapeControl(key) + "'";
    line += " in " + Quoted(file) + ": " + EscapeControl(why) + "; " + std::string(outcome);
    Log::Warn(line);
}

} // namespace platform
