// SqlitePreferenceStoreTest.cpp — the store file across kills, damage, a second running copy and bad places.
#include "backends/store/SqlitePreferenceStore.h"

#include "StoreTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

using platform::SqlitePreferenceStore;
using Status = SqlitePreferenceStore::OpenStatus;
namespace fs = std::filesystem;

namespace {

// Handed to Open in place of the real time, so the name given to a moved-aside file is known in
// advance and repeated damage in one test is bound to share the same second.
std::time_t FixedClock() { return 1704164645; } // 2024-01-02 03:04:05 UTC.
constexpr const char* kStamp = "prefs.sqlite.damaged-20240102T030405Z";

// Each test gets its own directory, and calling Open() again on it stands for the next start of
// the program.
class PrefsSqlite : public ::testing::Test {
protected:
    fs::path File() const { return dir.path / SqlitePreferenceStore::kFileName; }

    SqlitePreferenceStore::OpenResult Open() { return SqlitePreferenceStore::Open(dir.path, FixedClock); }

    // A closed store with enough level records to span several pages of the file.
    void WriteProgress(int levels)
    {
        // ASSERT_EQ needs a function that returns void, and a failure here leaves only this
        // helper, not the test that called it.
        auto opened = Open();
        ASSERT_EQ(opened.status, Status::Ok) << opened.message;
        // NextLevel is one past the last level recorded: WriteProgress(3) stores 4 beside
        // LevelDet-1 to LevelDet-3. The store closes when `opened` goes out of scope, so callers
        // may then alter the file directly.
        opened.store->SetInt("NextLevel", levels + 1);
        for (int level = 1; level <= levels; ++level)
            opened.store->SetString("LevelDet-" + std::to_string(level), "3/3|ant_tan_nat");
    }

    // As a fixture member it outlives the locals of a test body, so a Child is killed before its
    // directory is removed.
    storetest::TempDir dir;
};

TEST_F(PrefsSqlite, SetSurvivesAKillRightAfterIt)
{
    // The store is opened inside the forked process, so the connection and its locks belong to the
    // process that gets killed.
    storetest::Child child([this] {
        auto opened = Open();
        // A failed assertion in the child would not reach the parent's test result, so failure
        // travels back as a different character.
        if (opened.status != Status::Ok)
            return 'F';
        opened.store->SetInt("NextLevel", 12);
        opened.store->SetString("LevelDet-11", "1/4|ant");
        // `opened` is destroyed when the lambda returns, before Child sends the report. Giving up
        // ownership keeps the store's destructor from running and closing it in an orderly way.
        opened.store.release(); // Still open when the kill comes; Save() is never called.
        return 'S';
    });
    // The report arrives only after both sets have returned, so the kill cannot land before them.
    ASSERT_EQ(child.WaitForReport(), 'S');
    int status = child.Kill();
    // Proves that the process died from the signal and did not exit by itself, which could have
    // run cleanup.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The sets sit in the write-ahead log, not yet in the main file.
    ASSERT_GT(fs::file_size(File().string() + "-wal"), 0u);

    auto reopened = Open();
    ASSERT_EQ(reopened.status, Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.store->GetInt("NextLevel"), 12);
    EXPECT_EQ(reopened.store->GetString("LevelDet-11"), "1/4|ant");
}

TEST_F(PrefsSqlite, SaveLeavesEverythingInTheMainFile)
{
    auto opened = Open();
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    opened.store->SetInt("NextLevel", 5);
    opened.store->SetString("LevelDet-4", "2/2|tea_eat");
    opened.store->Save();
    // file_size throws when the file is missing, so this holds only if the log was emptied in
    // place while the store is still open.
    EXPECT_EQ(fs::file_size(File().string() + "-wal"), 0u);

    // The main file alone, copied while the store is still open, holds what was saved.
    storetest::TempDir copy;
    fs::copy_file(File(), copy.path / SqlitePreferenceStore::kFileName);
    // No log lies beside the copy, so a value that Save() had left outside the main file would be
    // missing here.
    auto fromCopy = SqlitePreferenceStore::Open(copy.path);
    ASSERT_EQ(fromCopy.status, Status::Ok) << fromCopy.message;
    EXPECT_EQ(fromCopy.store->GetInt("NextLevel"), 5);
    EXPECT_EQ(fromCopy.store->GetString("LevelDet-4"), "2/2|tea_eat");
}

TEST_F(PrefsSqlite, CreatesMissingDataDirectoriesPrivate)
{
    // Two levels are missing, so the loop below also checks the intermediate directory and not
    // just the last one.
    fs::path nested = dir.path / "share" / "letterloom";
    auto opened = SqlitePreferenceStore::Open(nested);
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    for (const auto& made : { dir.path / "share", nested }) {
        struct stat info;
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        // The mask keeps the set-id and sticky bits too, so the mode must be exactly 0700.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
    }
    EXPECT_TRUE(fs::exists(nested / SqlitePreferenceStore::kFileName));
}

// The name becomes the test's suffix, so it must be unique and use only letters, digits and
// underscores. The function runs on the file of a closed store.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> damage;
};

// GoogleTest finds this by argument lookup and prints the name instead of a dump of the struct's
// bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefsSqliteDamage : public PrefsSqlite, public ::testing::WithParamInterface<DamageCase> { };

TEST_P(PrefsSqliteDamage, IsMovedAsideAndAFreshStoreBegins)
{
    WriteProgress(300);
    GetParam().damage(File());
    // Read after the damage and before Open, since this is the state the moved copy must match
    // byte for byte.
    const std::string damagedBytes = storetest::ReadFile(File());

    storetest::LogCapture log;
    auto opened = Open();
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    EXPECT_EQ(opened.damagedCopy, dir.path / kStamp);
    EXPECT_EQ(storetest::ReadFile(dir.path / kStamp), damagedBytes); // Moved exactly as found.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("damaged"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find((dir.path / kStamp).string()), std::string::npos) << log.lines[0];

    EXPECT_FALSE(opened.store->HasKey("NextLevel"));
    opened.store->SetInt("NextLevel", 1);
    // Closes the fresh store so that the next Open acts as a new start. An empty damagedCopy then
    // shows that the replacement file was accepted and not moved aside in its turn.
    opened.store.reset();
    auto reopened = Open();
    ASSERT_EQ(reopened.status, Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.store->GetInt("NextLevel"), 1);
    EXPECT_TRUE(reopened.damagedCopy.empty());
}

void Truncate(const fs::path& file, double fraction)
{
    // The result is rounded down to whole bytes: a file of 20480 bytes with fraction 0.5 keeps its
    // first 10240.
    fs::resize_file(file, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(file)) * fraction));
}

// Overwrites the middle of the file, past the header and the schema, with bytes no page has.
void ScribbleOverPages(const fs::path& file)
{
    std::string bytes = storetest::ReadFile(file);
    // At most 6000 bytes change and the length stays the same. In a file of 20480 bytes that is
    // 10240 to 16239; in one of 10000 bytes the second bound stops the loop at the end.
    for (size_t at = bytes.size() / 2; at < bytes.size() / 2 + 6000 && at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(0xA5);
    storetest::WriteFile(file, bytes);
}

// A sound database file that some other program made.
void ForeignDatabase(const fs::path& file)
{
    // Without the removal, sqlite3_open would open the existing store instead of creating a new
    // database. The result is valid SQLite, so it can only be turned away for what it contains.
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The cases reach different checks: bytes that are no database, lost pages, a cut at 60 bytes
// inside SQLite's 100-byte header, overwritten pages, and a sound file with foreign contents. The
// last argument names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsSqliteDamage,
    ::testing::Values(
        DamageCase { "Garbage", [](const fs::path& f) { storetest::WriteFile(f, std::string(5000, 'x')); } },
        DamageCase { "TruncatedToHalf", [](const fs::path& f) { Truncate(f, 0.5); } },
        DamageCase { "TruncatedInsideHeader", [](const fs::path& f) { fs::resize_file(f, 60); } },
        DamageCase { "PagesOverwritten", ScribbleOverPages },
        DamageCase { "AnotherProgramsDatabase", ForeignDatabase }),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(PrefsSqlite, DamagedSideFilesMoveWithTheMainFile)
{
    // All three files are written by hand. SQLite finds a log by the database's name, so an old
    // one left behind would sit beside the fresh store as if it belonged to it.
    storetest::WriteFile(File(), "not a database at all");
    storetest::WriteFile(File().string() + "-wal", "old log");
    storetest::WriteFile(File().string() + "-shm", "old index");

    auto opened = Open();
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    const std::string copy = (dir.path / kStamp).string();
    EXPECT_EQ(storetest::ReadFile(copy), "not a database at all");
    EXPECT_EQ(storetest::ReadFile(copy + "-wal"), "old log");
    EXPECT_EQ(storetest::ReadFile(copy + "-shm"), "old index");
    // Whatever log the fresh store has now is its own.
    EXPECT_NE(storetest::ReadFile(File().string() + "-wal"), "old log");
}

TEST_F(PrefsSqlite, DamagedCopiesNeverReplaceAnExistingFile)
{
    // Three damages within the same second; a stranger's file already holds the third name's log.
    storetest::WriteFile(dir.path / (std::string(kStamp) + "-3-wal"), "someone else's");
    std::vector<fs::path> copies;
    // The first copy takes the plain stamp and the second adds -2. For the third, -3 itself is
    // free but its -wal name is taken, so the whole name is skipped and -4 is used. Each store
    // closes at the end of its pass, before the next garbage is written.
    for (const char* garbage : { "first damage", "second damage", "third damage" }) {
        storetest::WriteFile(File(), garbage);
        auto opened = Open();
        ASSERT_EQ(opened.status, Status::Ok) << opened.message;
        copies.push_back(opened.damagedCopy);
    }
    EXPECT_EQ(copies[0], dir.path / kStamp);
    EXPECT_EQ(copies[1], dir.path / (std::string(kStamp) + "-2"));
    EXPECT_EQ(copies[2], dir.path / (std::string(kStamp) + "-4"));
    EXPECT_EQ(storetest::ReadFile(copies[0]), "first damage");
    EXPECT_EQ(storetest::ReadFile(copies[1]), "second damage");
    EXPECT_EQ(storetest::ReadFile(copies[2]), "third damage");
    EXPECT_EQ(storetest::ReadFile(dir.path / (std::string(kStamp) + "-3-wal")), "someone else's");
}

TEST_F(PrefsSqlite, SecondRunningCopyIsBusyAndMovesNothing)
{
    storetest::Child game([this] {
        auto opened = Open();
        if (opened.status != Status::Ok)
            return 'F';
        opened.store->SetInt("NextLevel", 7);
        opened.store.release(); // Held until the kill.
        return 'H';
    });
    ASSERT_EQ(game.WaitForReport(), 'H');

    // Even a file that looks damaged to the second copy (the first may be mid-write) is left alone.
    const std::string bytes = storetest::ReadFile(File());
    // Writing truncates the same file in place, while the child sits paused with it open. Busy is
    // expected all the same, so the running copy has to be noticed before the contents are judged.
    storetest::WriteFile(File(), "looks damaged");
    const auto before = storetest::Listing(dir.path);
    storetest::LogCapture log;
    auto second = Open();
    EXPECT_EQ(second.status, Status::Busy);
    EXPECT_EQ(second.store, nullptr);
    EXPECT_FALSE(second.message.empty());
    // The listing compares names only, so the contents are checked separately on the next line.
    EXPECT_EQ(storetest::Listing(dir.path), before);
    EXPECT_EQ(storetest::ReadFile(File()), "looks damaged");
    EXPECT_TRUE(log.lines.empty());

    // The original bytes go back before the kill, so the next Open finds the file as the first
    // copy left it.
    storetest::WriteFile(File(), bytes);
    game.Kill();
    auto afterExit = Open();
    ASSERT_EQ(afterExit.status, Status::Ok) << afterExit.message;
    EXPECT_EQ(afterExit.store->GetInt("NextLevel"), 7);
}

TEST_F(PrefsSqlite, SecondCopyIsRefusedWhateverIsDeletedBesideTheStore)
{
    storetest::Child game([this] {
        auto opened = Open();
        if (opened.status != Status::Ok)
            return 'F';
        opened.store->SetInt("NextLevel", 7);
        opened.store.release();
        return 'H';
    });
    ASSERT_EQ(game.WaitForReport(), 'H');
    // A player tidying the folder removes what looks like a stale lock file; the lock is not in a file.
    for (const auto& entry : fs::directory_iterator(dir.path))
        if (entry.path().filename() != SqlitePreferenceStore::kFileName
            && !entry.path().filename().string().starts_with("prefs.sqlite-"))
            fs::remove_all(entry.path());
    // The loop spares only the store and names starting with "prefs.sqlite-", its log and index.
    // fs::remove returns false without throwing when nothing has this name.
    fs::remove(dir.path / "prefs.sqlite.lock");

    auto second = Open();
    EXPECT_EQ(second.status, Status::Busy) << second.message;
    EXPECT_EQ(second.store, nullptr);
    game.Kill();
    // Once the running copy ends, the folder is free; a leftover lock path of any kind is not in the way.
    fs::create_directories(dir.path / "prefs.sqlite.lock");
    // A directory now occupies the lock path, so a store that had to open a file there for writing
    // could not succeed.
    auto afterExit = Open();
    ASSERT_EQ(afterExit.status, Status::Ok) << afterExit.message;
    EXPECT_EQ(afterExit.store->GetInt("NextLevel"), 7);
}

// Not a second copy of the game (the folder's lock is ours): the store is in use, read, and untouched.
TEST_F(PrefsSqlite, DatabaseLockedByAnotherProgramIsInUseAndRead)
{
    WriteProgress(3);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
    // This plain connection takes SQLite's own lock on the database but knows nothing of the
    // folder's lock, which is why the expected status is InUse and not Busy.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Taken once the holder has its lock, so side files it made itself count as already present.
    const auto before = storetest::Listing(dir.path);

    auto opened = Open();
    EXPECT_EQ(opened.status, Status::InUse) << opened.message;
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(opened.store->GetInt("NextLevel"), 4);
    EXPECT_EQ(opened.store->GetString("LevelDet-3"), "3/3|ant_tan_nat");
    EXPECT_EQ(storetest::Listing(dir.path), before);
    // The store is closed while the holder still has its lock, so closing is tested under the same
    // conditions as opening.
    opened.store.reset();
    EXPECT_EQ(storetest::Listing(dir.path), before) << "nothing was waiting, so nothing is written";
    sqlite3_close(holder);
}

struct UnavailableCase {
    const char* name;
    std::function<fs::path(const fs::path& tmp)> place; // Makes the trap and returns the data directory.
};

void PrintTo(const UnavailableCase& c, std::ostream* os) { *os << c.name; }

class PrefsSqliteUnavailable : public PrefsSqlite, public ::testing::WithParamInterface<UnavailableCase> { };

TEST_P(PrefsSqliteUnavailable, IsReportedWithoutAStore)
{
    // The trap is built before log capture starts, so a captured line could only come from Open.
    fs::path dataDir = GetParam().place(dir.path);
    storetest::LogCapture log;
    auto opened = SqlitePreferenceStore::Open(dataDir, FixedClock);
    EXPECT_EQ(opened.status, Status::Unavailable);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_FALSE(opened.message.empty());
    EXPECT_TRUE(log.lines.empty()); // Reporting is the caller's.
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsSqliteUnavailable,
    ::testing::Values(UnavailableCase { "DirectoryUnderAFile",
                          [](const fs::path& tmp) {
                              // The path runs through a regular file, so the directory can't be
                              // created.
                              storetest::WriteFile(tmp / "file", "x");
                              return tmp / "file" / "letterloom";
                          } },
        UnavailableCase { "DataDirectoryIsAFile",
            [](const fs::path& tmp) {
                // Here the parent is fine, but the data directory's own name is already taken by a
                // regular file.
                storetest::WriteFile(tmp / "letterloom", "x");
                return tmp / "letterloom";
            } }),
    [](const ::testing::TestParamInfo<UnavailableCase>& info) { return info.param.name; });

} // namespace
