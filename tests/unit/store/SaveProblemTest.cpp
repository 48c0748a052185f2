// SaveProblemTest.cpp — sets that cannot reach the disk (a lock held by another program, a full disk, a
// read-only file or folder): kept in order, readable at once, reported, and saved when the way is clear.
#include "StoreTestSupport.h"
#include "backends/store/PendingJournal.h"
#include "backends/store/SqlitePreferenceStore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

using platform::SaveProblem;
using platform::SqlitePreferenceStore;
using Status = SqlitePreferenceStore::OpenStatus;
namespace fs = std::filesystem;

namespace {

// A second connection of another program, as a player's database tool would hold one.
class OutsideConnection {
public:
    explicit OutsideConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    OutsideConnection(const OutsideConnection&) = delete;
    OutsideConnection& operator=(const OutsideConnection&) = delete;
    ~OutsideConnection() { sqlite3_close(db); }
    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The committed value of a key as the file holds it, as text ("" when absent).
    std::string Committed(const char* key)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db = nullptr;
};

class SaveProblems : public ::testing::Test {
protected:
    fs::path File() const { return dir.path / SqlitePreferenceStore::kFileName; }
    std::unique_ptr<SqlitePreferenceStore> OpenOk()
    {
        auto opened = SqlitePreferenceStore::Open(dir.path);
        EXPECT_EQ(opened.status, Status::Ok) << opened.message;
        return std::move(opened.store);
    }
    storetest::TempDir dir;
};

// The case: the word of level 4 is won while another program holds the write lock.
TEST_F(SaveProblems, SetsUnderAnOutsideWriteLockAreReadableAndLandInOrderWhenItGoes)
{
    auto store = OpenOk();
    ASSERT_TRUE(store);
    store->SetInt("NextLevel", 4);
    store->SetString("Obsolete", "x");

    OutsideConnection holder(File());
    ASSERT_TRUE(holder.Exec("BEGIN IMMEDIATE"));
    storetest::LogCapture log;
    store->SetString("LevelDet-4", "3/3|ant_tan_nat");
    store->SetInt("NextLevel", 5);
    store->SetString("LevelDet-5", "0/2|");
    store->SetInt("NextLevel", 6); // The same key again: still behind the record written before it.
    store->DeleteKey("Obsolete");

    EXPECT_EQ(store->Problem(), SaveProblem::InUse);
    EXPECT_EQ(store->GetString("LevelDet-4"), "3/3|ant_tan_nat") << "reads see what is waiting";
    EXPECT_EQ(store->GetInt("NextLevel"), 6);
    EXPECT_FALSE(store->HasKey("Obsolete"));
    EXPECT_EQ(store->Keys(), (std::vector<std::string> { "LevelDet-4", "LevelDet-5", "NextLevel" }));
    ASSERT_EQ(log.lines.size(), 1u) << "one line, not one per attempt";
    EXPECT_NE(log.lines[0].find("'LevelDet-4'"), std::string::npos) << log.lines[0];
    EXPECT_FALSE(store->RetrySaving());

    // Nothing of the queue reached the file: no "NextLevel" ahead of the record that earned it.
    OutsideConnection reader(File());
    EXPECT_EQ(reader.Committed("NextLevel"), "4");
    EXPECT_EQ(reader.Committed("LevelDet-4"), "");

    ASSERT_TRUE(holder.Exec("ROLLBACK"));
    EXPECT_TRUE(store->RetrySaving());
    EXPECT_EQ(store->Problem(), SaveProblem::None);
    EXPECT_EQ(reader.Committed("LevelDet-4"), "3/3|ant_tan_nat");
    EXPECT_EQ(reader.Committed("LevelDet-5"), "0/2|");
    EXPECT_EQ(reader.Committed("NextLevel"), "6");
    EXPECT_EQ(reader.Committed("Obsolete"), "");
}

TEST_F(SaveProblems, TheNextSetCarriesTheQueueOnceTheLockGoes)
{
    auto store = OpenOk();
    ASSERT_TRUE(store);
    {
        OutsideConnection holder(File());
        ASSERT_TRUE(holder.Exec("BEGIN IMMEDIATE"));
        store->SetString("LevelDet-1", "2/2|tea_eat");
        ASSERT_EQ(store->Problem(), SaveProblem::InUse);
    } // The other program ends.
    store->SetInt("NextLevel", 2);
    EXPECT_EQ(store->Problem(), SaveProblem::None);
    OutsideConnection reader(File());
    EXPECT_EQ(reader.Committed("LevelDet-1"), "2/2|tea_eat");
    EXPECT_EQ(reader.Committed("NextLevel"), "2");
}

TEST_F(SaveProblems, TheEndOfTheGameWaitsOutABriefLock)
{
    auto store = OpenOk();
    ASSERT_TRUE(store);
    // Another program holds the write lock for half a second: longer than a frame may wait, shorter than
    // the wait at the end.
    std::atomic<bool> locked = false;
    std::thread tool([this, &locked] {
        OutsideConnection holder(File());
        locked = holder.Exec("BEGIN IMMEDIATE");
        locked.notify_one();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        holder.Exec("ROLLBACK");
    });
    locked.wait(false);
    store->SetString("LevelDet-9", "1/3|ant");
    ASSERT_EQ(store->Problem(), SaveProblem::InUse);
    store.reset();
    tool.join();
    auto reopened = OpenOk();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetString("LevelDet-9"), "1/3|ant");
}

// Another program holds the file exclusively as the store opens (its own connection on a rollback
// journal): not a second copy of the game, so the store reads what it can, keeps the sets waiting, and
// opens the file and saves them once the program lets go.
TEST_F(SaveProblems, AFileHeldExclusivelyAtTheStartIsReadAndSavedOnceItIsFree)
{
    {
        auto store = OpenOk();
        ASSERT_TRUE(store);
        store->SetInt("NextLevel", 4);
        store->SetString("LevelDet-3", "2/2|ant_tan");
        store->Save();
    }
    auto holder = std::make_unique<OutsideConnection>(File());
    ASSERT_TRUE(holder->Exec("PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE"));
    storetest::LogCapture log;
    auto opened = SqlitePreferenceStore::Open(dir.path);
    ASSERT_EQ(opened.status, Status::InUse) << opened.message;
    EXPECT_NE(opened.message.find("is in use by another program"), std::string::npos) << opened.message;
    auto& store = *opened.store;
    EXPECT_EQ(store.Problem(), SaveProblem::InUse);
    EXPECT_EQ(store.GetInt("NextLevel"), 4) << "the saved progress is read";
    store.SetString("LevelDet-4", "1/3|ant");
    store.SetInt("NextLevel", 5);
    store.Save();
    EXPECT_EQ(store.GetInt("NextLevel"), 5);
    EXPECT_EQ(store.GetString("LevelDet-3"), "2/2|ant_tan");
    EXPECT_EQ(store.Keys(), (std::vector<std::string> { "LevelDet-3", "LevelDet-4", "NextLevel" }));
    EXPECT_FALSE(store.RetrySaving());
    EXPECT_TRUE(log.lines.empty()) << log.lines[0] << ": the caller has said it once";

    holder.reset(); // The other program ends.
    EXPECT_TRUE(store.RetrySaving());
    EXPECT_EQ(store.Problem(), SaveProblem::None);
    OutsideConnection reader(File());
    EXPECT_EQ(reader.Committed("LevelDet-4"), "1/3|ant");
    EXPECT_EQ(reader.Committed("NextLevel"), "5");
    EXPECT_EQ(reader.Committed("LevelDet-3"), "2/2|ant_tan");
    store.SetInt("Sound", 0); // From now on each set is committed at once again.
    EXPECT_EQ(reader.Committed("Sound"), "0");
}

fs::path JournalOf(const fs::path& dir) { return dir / "prefs.sqlite.pending"; }

bool Logged(const storetest::LogCapture& log, std::string_view part)
{
    return std::any_of(log.lines.begin(), log.lines.end(),
        [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::string Lines(const storetest::LogCapture& log)
{
    std::string all;
    for (const auto& line : log.lines)
        all += line + "\n";
    return all;
}

// The case: another program keeps the write lock past the end of the game, then lets go before
// the next start. The word found and the unlock it earned must both be there.
TEST_F(SaveProblems, ChangesStillWaitingAtTheEndAreKeptAndSavedFirstAtTheNextStart)
{
    auto store = OpenOk();
    ASSERT_TRUE(store);
    store->SetInt("NextLevel", 4);
    store->SetString("Obsolete", "x");
    auto holder = std::make_unique<OutsideConnection>(File());
    ASSERT_TRUE(holder->Exec("BEGIN IMMEDIATE"));
    store->SetString("LevelDet-4", "3/3|ant_tan_nat\nwith a line break");
    store->SetInt("NextLevel", 5);
    store->SetInt("Coins", -2147483647 - 1);
    store->DeleteKey("Obsolete");
    {
        storetest::LogCapture log;
        store.reset(); // The game ends; the lock outlasts its last wait.
        EXPECT_TRUE(Logged(log, "4 change(s) could not be saved")) << Lines(log);
        EXPECT_TRUE(Logged(log, "kept them in " + JournalOf(dir.path).string())) << Lines(log);
        EXPECT_FALSE(Logged(log, "lost")) << Lines(log);
    }
    ASSERT_TRUE(fs::exists(JournalOf(dir.path)));
    EXPECT_EQ(OutsideConnection(File()).Committed("NextLevel"), "4") << "the file itself is untouched";
    holder.reset(); // The other program ends before the game starts again.

    storetest::LogCapture log;
    auto reopened = OpenOk();
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(Logged(log, "found 4 change(s) in " + JournalOf(dir.path).string())) << Lines(log);
    EXPECT_EQ(reopened->Problem(), SaveProblem::None);
    EXPECT_FALSE(fs::exists(JournalOf(dir.path))) << "removed once committed";
    OutsideConnection reader(File());
    EXPECT_EQ(reader.Committed("LevelDet-4"), "3/3|ant_tan_nat\nwith a line break");
    EXPECT_EQ(reader.Committed("NextLevel"), "5");
    EXPECT_EQ(reader.Committed("Coins"), "-2147483648");
    EXPECT_EQ(reader.Committed("Obsolete"), "");
    EXPECT_EQ(reopened->GetInt("Coins"), -2147483647 - 1) << "an integer stays an integer";
}

// Still locked at the next start: the journal's changes are read at once, wait with that run's own, and
// are kept again at its end; the start after saves them all.
TEST_F(SaveProblems, AJournalThatCannotBeSavedYetIsKeptForTheStartAfter)
{
    auto store = OpenOk();
    ASSERT_TRUE(store);
    store->SetInt("NextLevel", 4);
    OutsideConnection holder(File());
    ASSERT_TRUE(holder.Exec("BEGIN IMMEDIATE"));
    store->SetString("LevelDet-4", "1/3|ant");
    store.reset();
    ASSERT_TRUE(fs::exists(JournalOf(dir.path)));

    {
        auto second = OpenOk(); // Waits out its 2 s for the lock, then plays on.
        ASSERT_TRUE(second);
        EXPECT_EQ(second->Problem(), SaveProblem::InUse);
        EXPECT_EQ(second->GetString("LevelDet-4"), "1/3|ant") << "the journal is read before anything else";
        second->SetString("LevelDet-4", "2/3|ant_tan");
        second->SetInt("NextLevel", 5);
        EXPECT_TRUE(fs::exists(JournalOf(dir.path))) << "kept until it is committed";
    }
    ASSERT_TRUE(holder.Exec("ROLLBACK"));

    auto third = OpenOk();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Problem(), SaveProblem::None);
    EXPECT_FALSE(fs::exists(JournalOf(dir.path)));
    OutsideConnection reader(File());
    EXPECT_EQ(reader.Committed("LevelDet-4"), "2/3|ant_tan");
    EXPECT_EQ(reader.Committed("NextLevel"), "5");
}

// The case: a word found in the last run is only in the write-ahead log (the game was killed)
// when another program takes the file exclusively; the game starts, cannot read the log, and the level
// looks empty. Whether the program lets go during the run or only after it, the word is never overwritten.
class SaveProblemsUnreadLog : public SaveProblems, public ::testing::WithParamInterface<bool> { };

TEST_P(SaveProblemsUnreadLog, NeverWriteOverTheProgressThatWasMissed)
{
    const bool releasedDuringTheRun = GetParam();
    storetest::Child killed([this] {
        auto opened = SqlitePreferenceStore::Open(dir.path);
        if (!opened.store)
            return 'F';
        opened.store->SetInt("NextLevel", 4);
        opened.store->Save();
        opened.store->SetString("LevelDet-4", "1/3|ant");
        opened.store.release(); // Killed before it could checkpoint.
        return 'S';
    });
    ASSERT_EQ(killed.WaitForReport(), 'S');
    killed.Kill();
    // What an earlier run could not save: still the player's, and still saved.
    std::string error;
    ASSERT_TRUE(platform::PendingJournal::Write(JournalOf(dir.path), { { "Sound", 0 } }, error)) << error;

    auto holder = std::make_unique<OutsideConnection>(File());
    ASSERT_TRUE(holder->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"));
    storetest::LogCapture log;
    auto opened = SqlitePreferenceStore::Open(dir.path);
    ASSERT_EQ(opened.status, Status::InUse) << opened.message;
    ASSERT_NE(opened.message.find("write-ahead log could not be read"), std::string::npos) << opened.message;
    auto& store = *opened.store;
    ASSERT_EQ(store.GetString("LevelDet-4"), std::nullopt) << "the case needs the word to be missed";
    EXPECT_EQ(store.GetInt("Sound"), 0);
    store.SetString("LevelDet-4", "1/3|tan"); // The player finds a word on what looks like an empty level.
    EXPECT_NE(store.Problem(), SaveProblem::None);

    if (releasedDuringTheRun) {
        holder.reset();
        EXPECT_FALSE(store.RetrySaving());
        EXPECT_EQ(store.Problem(), SaveProblem::CannotWrite) << "read-only for the rest of the run";
        EXPECT_TRUE(Logged(log, "holds progress that could not be read when the game started")) << Lines(log);
        store.SetInt("NextLevel", 5);
        store.Save();
        EXPECT_EQ(store.GetString("LevelDet-4"), "1/3|tan") << "the run goes on with what it was shown";
        EXPECT_FALSE(fs::exists(JournalOf(dir.path))) << "the earlier journal was saved";
        OutsideConnection reader(File());
        EXPECT_EQ(reader.Committed("LevelDet-4"), "1/3|ant");
        EXPECT_EQ(reader.Committed("NextLevel"), "4");
        EXPECT_EQ(reader.Committed("Sound"), "0");
    }
    opened.store.reset();
    EXPECT_TRUE(Logged(log, "not saved over it; they are lost")) << Lines(log);
    holder.reset();
    EXPECT_EQ(fs::exists(JournalOf(dir.path)), !releasedDuringTheRun) << "an unsaved journal stays";

    auto next = OpenOk();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetString("LevelDet-4"), "1/3|ant") << "the first word is not lost";
    EXPECT_EQ(next->GetInt("NextLevel"), 4);
    EXPECT_EQ(next->GetInt("Sound"), 0);
    EXPECT_FALSE(fs::exists(JournalOf(dir.path)));
}

INSTANTIATE_TEST_SUITE_P(When, SaveProblemsUnreadLog, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) {
        return info.param ? "ReleasedDuringTheRun" : "HeldPastTheEnd";
    });

// A full disk, made by a file system layer that refuses every write while `full` is set.
struct FullDisk {
    static inline bool full = false;
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs {};
    static inline sqlite3_io_methods methods {};
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    FullDisk()
    {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "letterloom-full-disk";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
            auto* file = reinterpret_cast<File*>(f);
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            file->base.pMethods = nullptr;
            int rc = real->xOpen(real, name, file->real, flags, out);
            if (file->real->pMethods != nullptr) {
                methods = *file->real->pMethods;
                Wrap();
                file->base.pMethods = &methods;
            }
            return rc;
        };
        sqlite3_vfs_register(&vfs, 1);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk()
    {
        sqlite3_vfs_unregister(&vfs);
        full = false;
    }

    // Every method goes to the real file; writes fail while the disk is full.
    static void Wrap()
    {
        methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        methods.xTruncate
            = [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); };
        methods.xSync = [](sqlite3_file* f, int fl) { return Real(f)->pMethods->xSync(Real(f), fl); };
        methods.xFileSize
            = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
        methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        methods.xCheckReservedLock
            = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
        methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Real(f)->pMethods->xFileControl(Real(f), op, a);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods.xDeviceCharacteristics
            = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
        methods.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
            if (full && e) { // Growing the shared index beside a log writes to the disk, as on Linux.
                errno = ENOSPC;
                return SQLITE_IOERR_SHMSIZE;
            }
            return Real(f)->pMethods->xShmMap(Real(f), p, s, e, m);
        };
        methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
        methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        };
        methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
    }
};

TEST_F(SaveProblems, AFullDiskKeepsTheSetsAndSaysSo)
{
    FullDisk disk;
    auto store = OpenOk();
    ASSERT_TRUE(store);
    store->SetInt("NextLevel", 3);

    FullDisk::full = true;
    store->SetString("LevelDet-3", "2/2|ant_tan");
    store->SetInt("NextLevel", 4);
    store->Save();
    EXPECT_EQ(store->Problem(), SaveProblem::DiskFull);
    EXPECT_EQ(store->GetInt("NextLevel"), 4);
    EXPECT_FALSE(store->RetrySaving());

    FullDisk::full = false; // The player made room.
    EXPECT_TRUE(store->RetrySaving());
    EXPECT_EQ(store->Problem(), SaveProblem::None);
    store.reset();
    auto reopened = OpenOk();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetString("LevelDet-3"), "2/2|ant_tan");
    EXPECT_EQ(reopened->GetInt("NextLevel"), 4);
}

// The case: the disk is already full as the game starts. The notice tells the player to free
// space, so freeing it must let the run save, as when the disk fills during play.
class SaveProblemsFullAtLaunch : public SaveProblems, public ::testing::WithParamInterface<bool> { };

TEST_P(SaveProblemsFullAtLaunch, WaitsForRoomAndSavesInOrderOnceThereIsSome)
{
    const bool hasProgress = GetParam();
    FullDisk disk;
    if (hasProgress) {
        auto store = OpenOk();
        ASSERT_TRUE(store);
        store->SetInt("NextLevel", 13);
    }
    FullDisk::full = true;
    storetest::LogCapture log;
    auto opened = SqlitePreferenceStore::Open(dir.path);
    ASSERT_EQ(opened.status, Status::DiskFull) << opened.message;
    auto& store = *opened.store;
    EXPECT_EQ(store.Problem(), SaveProblem::DiskFull);
    EXPECT_EQ(store.GetInt("NextLevel"), hasProgress ? std::optional(13) : std::nullopt);
    store.SetString("LevelDet-13", "2/2|ant_tan");
    store.SetInt("NextLevel", 14);
    store.Save();
    EXPECT_FALSE(store.RetrySaving());
    EXPECT_EQ(store.Problem(), SaveProblem::DiskFull);
    EXPECT_EQ(store.GetInt("NextLevel"), 14);
    EXPECT_TRUE(log.lines.empty()) << log.lines[0] << ": the caller has said it once";

    FullDisk::full = false; // The player made room.
    EXPECT_TRUE(store.RetrySaving());
    EXPECT_EQ(store.Problem(), SaveProblem::None);
    store.SetInt("NextLevel", 15); // Committed at once again.
    OutsideConnection reader(File());
    EXPECT_EQ(reader.Committed("LevelDet-13"), "2/2|ant_tan");
    EXPECT_EQ(reader.Committed("NextLevel"), "15");
}

INSTANTIATE_TEST_SUITE_P(Store, SaveProblemsFullAtLaunch, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithProgress" : "NewPlayer"; });

// Places the store cannot be written, seen by a player without root's powers (tests run as root, whom
// no permission bit stops). Each case returns the expected problem.
struct ReadOnlyCase {
    const char* name;
    std::function<void(const fs::path& dir)> place; // Runs as root after the progress was written.
    bool progressReadable;
    SaveProblem problem;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class SaveProblemsReadOnly : public SaveProblems, public ::testing::WithParamInterface<ReadOnlyCase> { };

TEST_P(SaveProblemsReadOnly, ShowTheSavedProgressAndPlayOnInMemory)
{
    {
        auto store = OpenOk();
        ASSERT_TRUE(store);
        store->SetInt("NextLevel", 4);
        store->SetString("LevelDet-3", "2/2|ant_tan");
    }
    GetParam().place(dir.path);
    const auto before = storetest::Listing(dir.path);
    const std::string bytes = fs::exists(File()) ? storetest::ReadFile(File()) : "";

    const bool readable = GetParam().progressReadable;
    const SaveProblem problem = GetParam().problem;
    storetest::Child player([this, readable, problem] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 'U';
        auto opened = SqlitePreferenceStore::Open(dir.path);
        if (opened.status != Status::ReadOnly || !opened.store || opened.message.empty())
            return 'S';
        auto& store = *opened.store;
        if (store.Problem() != problem)
            return 'P';
        if (readable && (store.GetInt("NextLevel") != 4 || store.GetString("LevelDet-3") != "2/2|ant_tan"))
            return 'R';
        if (!readable && !store.Keys().empty())
            return 'K';
        store.SetInt("NextLevel", 5);
        store.SetString("LevelDet-4", "1/3|tea");
        store.Save();
        if (store.GetInt("NextLevel") != 5 || store.GetString("LevelDet-4") != "1/3|tea")
            return 'M';
        // A second copy is still refused while this one plays.
        if (SqlitePreferenceStore::Open(dir.path).status != Status::Busy)
            return 'B';
        return 'O';
    });
    EXPECT_EQ(player.WaitForReport(), 'O')
        << "U: cannot drop root, S: not opened read-only, P: wrong problem, R: progress not shown, "
           "K: phantom keys, M: changes not kept in memory, B: second copy let in";
    player.Kill();
    // SQLite may leave its shared index and an empty log beside a file it read; nothing else appears.
    auto after = storetest::Listing(dir.path);
    std::erase_if(
        after, [](const std::string& name) { return name.ends_with("-shm") || name.ends_with("-wal"); });
    EXPECT_EQ(after, before) << "nothing is created, moved or removed";
    std::error_code noLog;
    const auto logSize = fs::file_size(File().string() + "-wal", noLog);
    EXPECT_TRUE(noLog || logSize == 0) << "a log left beside the file holds nothing";
    if (!bytes.empty()) {
        EXPECT_EQ(storetest::ReadFile(File()), bytes);
    }
}

void MakeOthersReadOnly(const fs::path& dir)
{
    fs::permissions(dir,
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    for (const auto& entry : fs::directory_iterator(dir))
        fs::permissions(entry.path(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

INSTANTIATE_TEST_SUITE_P(Places, SaveProblemsReadOnly,
    ::testing::Values(
        //           name                     place                           readable  problem
        ReadOnlyCase { "FileAndFolderReadOnly", MakeOthersReadOnly, true, SaveProblem::CannotWrite },
        ReadOnlyCase { "ReadOnlyFileInAWritableFolder",
            [](const fs::path& dir) {
                MakeOthersReadOnly(dir);
                fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
            },
            true, SaveProblem::CannotWrite },
        ReadOnlyCase { "WritableFileInAReadOnlyFolder",
            [](const fs::path& dir) {
                MakeOthersReadOnly(dir);
                fs::permissions(dir / SqlitePreferenceStore::kFileName, fs::perms::all);
            },
            true, SaveProblem::CannotWrite },
        ReadOnlyCase { "ReadOnlyFolderWithoutAStoreYet",
            [](const fs::path& dir) {
                fs::remove(dir / SqlitePreferenceStore::kFileName);
                MakeOthersReadOnly(dir);
            },
            false, SaveProblem::CannotWrite },
        ReadOnlyCase { "DirectoryInPlaceOfTheFile",
            [](const fs::path& dir) {
                fs::remove(dir / SqlitePreferenceStore::kFileName);
                fs::create_directories(dir / SqlitePreferenceStore::kFileName);
                storetest::WriteFile(
                    dir / SqlitePreferenceStore::kFileName / "keep", "the player's own file");
                fs::permissions(dir, fs::perms::all);
            },
            false, SaveProblem::CannotOpen }),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

// After a crash the newest progress is only in the write-ahead log; a read-only folder must not hide it.
TEST_F(SaveProblems, ReadOnlyFolderAfterACrashStillShowsTheNewestProgress)
{
    storetest::Child game([this] {
        auto opened = SqlitePreferenceStore::Open(dir.path);
        if (!opened.store)
            return 'F';
        opened.store->SetInt("NextLevel", 9);
        opened.store.release(); // Killed before it could checkpoint.
        return 'S';
    });
    ASSERT_EQ(game.WaitForReport(), 'S');
    game.Kill();
    ASSERT_GT(fs::file_size(File().string() + "-wal"), 0u);
    MakeOthersReadOnly(dir.path);

    storetest::Child player([this] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return 'U';
        auto opened = SqlitePreferenceStore::Open(dir.path);
        if (opened.status != Status::ReadOnly || !opened.store)
            return 'S';
        return opened.store->GetInt("NextLevel") == 9 ? 'O' : 'R';
    });
    EXPECT_EQ(player.WaitForReport(), 'O');
}

} // namespace
