// DamagedFilesTest.cpp — every file the game reads, damaged: the clear message, the safe fallback, and
// nothing saved lost. One row per damage; most rows run the real game headless over a scratch folder.
#include "../../../bench/common/ChildProcess.h"
#include "app/SettingsReader.h"
#include "backends/store/SqlitePreferenceStore.h"
#include "game/content/WordsJson.h"
#include "game/core/FileResourceStore.h"
#include "game/core/Json.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/Settings.h"
#include "game/menus/GamesJson.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, so a missing log or copy shows up as a
// failed comparison and not as an exception. Binary mode keeps damaged bytes as they are.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first, so a row can write `screens/Broken.json` into an empty `res`.
// The stream is a temporary that closes at the end of its statement, so the bytes are in the file
// before a game is started on it.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A scratch folder: `data` is the game's data directory, `res` its --resources folder.
struct Sandbox {
    fs::path root, data, res;
    std::string damagedBytes; // What a row wrote over the store.
    Sandbox()
    {
        // mkdtemp replaces the X's inside the string it is given, so after success `pattern` holds
        // the name of the new folder. An empty `root` stands for failure, and the test asserts on
        // it before it goes on.
        std::string pattern = (fs::temp_directory_path() / "letterloom-damaged-XXXXXX").string();
        root = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
        data = root / "data";
        res = root / "res";
        fs::create_directories(data);
        fs::create_directories(res);
    }
    // The destructor deletes the folder, so a copied Sandbox would remove it while the other one
    // still uses it.
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    ~Sandbox()
    {
        // Takes the overload that reports through an error code: a folder that cannot be removed
        // must not throw out of a destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path Store() const { return data / platform::SqlitePreferenceStore::kFileName; }
    // Lists the stores that were moved aside. SQLite's `-wal` and `-shm` side files are passed
    // over, so a store moved together with them still counts as one copy. A damaged journal does
    // not match either: `prefs.sqlite.pending.damaged-` has a different start.
    std::vector<fs::path> DamagedCopies() const
    {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(data)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal")
                && !name.ends_with("-shm"))
                copies.push_back(entry.path());
        }
        return copies;
    }
};

// The player's saved progress every row starts from; 200 records so the store spans many pages.
constexpr int kSavedNextLevel = 3;
constexpr const char* kSavedRecord = "1/3|eat";
// Writes through the game's own store class, so the rows damage a file of the real format.
// `opened` goes out of scope on return, before a row touches the file or starts a game on it.
void SaveProgress(const Sandbox& box)
{
    auto opened = platform::SqlitePreferenceStore::Open(box.data);
    ASSERT_TRUE(opened.store) << opened.message;
    opened.store->SetInt("NextLevel", kSavedNextLevel);
    opened.store->SetString("LevelDet-1", kSavedRecord);
    // Levels 2 to 200 are 199 records, which with `LevelDet-1` above make the 200 that the test
    // counts at the end. Change the bound and that count, and the check of `LevelDet-200`, have to
    // follow.
    for (int level = 2; level <= 200; ++level)
        opened.store->SetString("LevelDet-" + std::to_string(level), "0/4|");
    opened.store->Save();
}

// The game, headless, over the sandbox: commands go to its standard input, answers come back a line at a
// time, the log goes to a file.
class Game {
public:
    // The counter gives each game a log of its own (`log-1`, `log-2` and so on), so two copies
    // running over one sandbox do not mix their lines. The log sits in `root`, outside the data
    // directory the rows inspect.
    Game(const Sandbox& box, std::vector<std::string> extra)
        : logFile(box.root / ("log-" + std::to_string(++runs)))
        , child(Options(box, std::move(extra), logFile))
    {
    }
    // A game left running ends as at the end of its input, so that its last writes land.
    ~Game() { Finish(); }

    void Send(const std::string& commands) { child.Send(commands); }
    // The next answer, or empty when the game ends or stays silent for 60 s.
    std::string ReadLine() { return child.ReadLine(std::chrono::seconds(60)).value_or(std::string()); }
    // Ends the input, collects every remaining answer and the exit status.
    int Finish()
    {
        // Runs a second time for a game that was finished explicitly, because the destructor calls
        // it too, so it has to stay harmless when repeated.
        int status = child.Finish(std::chrono::minutes(2));
        answers = child.answers;
        return status;
    }
    std::string Log() const { return ReadFile(logFile); }

    // Filled by Finish and empty until then. A line already taken with ReadLine is not in it, so a
    // row that reads some answers as it goes finds just the later ones here.
    std::vector<std::string> answers;

private:
    // Static because it runs in the constructor's initializer list, before `child` exists. The
    // fixed seed makes runs repeatable, and a row's own arguments, such as `--settings`, go after
    // the common ones.
    static bench::ChildProcess::Options Options(
        const Sandbox& box, std::vector<std::string> extra, const fs::path& logFile)
    {
        bench::ChildProcess::Options o;
        o.binary = LETTERLOOM_BINARY;
        o.args = { "--headless", "--seed", "1", "--data-dir", box.data.string(), "--resources",
            box.res.string() };
        o.args.insert(o.args.end(), extra.begin(), extra.end());
        o.logFile = logFile;
        return o;
    }

    static inline int runs = 0;
    // Has to stay declared above `child`: members are initialized in the order of declaration, and
    // the child's options are built from this path.
    fs::path logFile;
    bench::ChildProcess child;
};

// What a row's run left: the exit status, the log, and the driver's answers.
struct Outcome {
    // Stays 0 for the rows that read in this process, which have no child to take a status from;
    // their table entries expect 0 for that reason.
    int status = 0;
    std::string log;
    std::vector<std::string> answers;

    // The last dump, parsed.
    json::Document LastDump() const
    {
        // Searches from the back and tells dumps from other answers by their first key: `{"frame"`
        // is a dump, `{"pref"` is the answer to `pref get`. A run without a dump gives an empty
        // document.
        for (auto it = answers.rbegin(); it != answers.rend(); ++it)
            if (it->starts_with("{\"frame\""))
                return json::Document::Parse(*it);
        return {};
    }
};

// Ends a game's input and collects what it said.
Outcome Finish(Game& game)
{
    Outcome run;
    // Has to come first: it waits for the child to end and fills `answers`. Read earlier, the log
    // could lack the lines written during shutdown, such as the one about changes kept for the
    // next start.
    run.status = game.Finish();
    run.log = game.Log();
    run.answers = game.answers;
    return run;
}

// Sends the whole script at once and waits for the game to end, for rows that need to do nothing
// in between. Rows that take or release a lock in the middle of play use Game directly.
Outcome Play(const Sandbox& box, const std::string& commands, std::vector<std::string> extra = {})
{
    Game game(box, std::move(extra));
    game.Send(commands);
    return Finish(game);
}

// The not-saved notice is up on every screen, saying that another program holds the save file.
void ExpectFileInUseNotice(const json::Document& dump)
{
    EXPECT_EQ(dump.Root()["nodes"]["saveProblemNotice"]["active"].AsBool(), true);
    EXPECT_EQ(dump.Root()["nodes"]["saveProblemText"]["text"].AsString(),
        "Progress is not being saved: another program is using the save file.");
}

// An in-process read with the log captured.
Outcome InProcess(const std::function<void()>& read)
{
    Outcome run;
    // The sink writes into `run` by reference, so it is removed again before `run` is returned.
    // `status` and `answers` keep their defaults, since no process is started.
    int sink = platform::Log::AddSink([&run](std::string_view line) { run.log.append(line).append("\n"); });
    read();
    platform::Log::RemoveSink(sink);
    return run;
}

// Reads the packaged resources through a store over the sandbox's folder only (no packaged fallback).
template <class Read> Outcome ReadResources(const Sandbox& box, Read read)
{
    platform::FileResourceStore store({ box.res });
    // Keeps the installed services, swaps the resource store alone and puts the old set back
    // before returning. `store` is a local, so leaving it installed would give later tests a
    // dangling pointer.
    platform::Services saved = platform::Current();
    platform::Services services = saved;
    services.resources = &store;
    platform::Install(services);
    Outcome run = InProcess(read);
    platform::Install(saved);
    return run;
}

const std::string kTeaList = R"({
  "words": [
    {"id": 1, "correct_options": ["tea", "eat", "ate"], "meanings": ["a hot drink", "to take food", "took food"]},
    {"id": 2, "correct_options": ["ant", "tan"], "meanings": ["a small insect", "a light brown colour"]}
  ]
})";

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Just the low byte
// of each number drawn is used.
std::string Garbage(std::size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

// A screen with the development controller, one working button and one naming no operation.
const std::string kMissingOperationScreen = R"({"root": {"name": "MissingOp", "behaviour": "DevScreen",
  "anchor": "stretch", "children": [
    {"name": "tapCountText", "anchor": "top", "pos": [0, 100], "size": [400, 80], "label": {"text": "0"}},
    {"name": "countButton", "anchor": "top", "pos": [0, 300], "size": [300, 120],
     "image": {"color": "#3C7A5A"}, "button": {"onTap": "CountTap"}},
    {"name": "brokenButton", "anchor": "top", "pos": [0, 500], "size": [300, 120],
     "image": {"color": "#8A2F4D"}, "button": {"onTap": "NoSuchOperation"}}]}})";

// What the player sees after the menu came up and play was tapped (with or without a catalogue).
const std::string kToThePlayButton = "start\nwait 4\ntap playButton\nwait 1\ndump\n";

// One row of the table. The test saves progress, calls `damageAndRun`, compares the status and the
// log, then calls `fallback` if there is one, and last checks the saved progress when
// `progressKept` is true.
struct DamageCase {
    // Also becomes the last part of the test's name, so it has to be unique in the table and made
    // of letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Damages the sandbox (which already holds the saved progress), runs the game or a reader, returns
    // what happened.
    std::function<Outcome(Sandbox&)> damageAndRun;
    int status; // The game's exit status.
    // Parts of the log lines that must be there; "{data}" stands for the data directory.
    std::vector<std::string> messages;
    // The safe fallback, checked after the run.
    std::function<void(Sandbox&, const Outcome&)> fallback;
    // The saved progress is still in the store and nothing was moved aside.
    bool progressKept = true;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it, a failure would show the struct as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// For rows that damaged the store and then ran kStoreDamagedCommands: it relies on `damagedBytes`
// holding what the row wrote and on the `Fresh` value those commands set.
void ExpectFreshStore(const Sandbox& box)
{
    // The damaged file is kept beside the store, exactly as it was found, and never written again.
    auto copies = box.DamagedCopies();
    // Stops here on a wrong count, since the next line indexes the first copy.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), box.damagedBytes);
    // The fresh store kept what was set in it; the old progress is only in the copy.
    auto opened = platform::SqlitePreferenceStore::Open(box.data);
    ASSERT_TRUE(opened.store) << opened.message;
    // Open would name a copy here if it had found this store damaged as well, so an empty name
    // shows that the game left a sound file behind.
    EXPECT_TRUE(opened.damagedCopy.empty()) << "the fresh store is healthy";
    EXPECT_EQ(opened.store->GetInt("Fresh"), 1);
    EXPECT_FALSE(opened.store->HasKey("LevelDet-1"));
}

// `Fresh` is set before the menu starts, so the replacement store has a value of its own that
// ExpectFreshStore can look for after the game has ended.
const std::string kStoreDamagedCommands = "pref set Fresh int 1\nstart\nwait 4\ndump\n";
// One log line in three parts, because the reason in the brackets and the end of the copy's name
// differ from run to run. The parts are searched for separately, so their order is not checked.
// This has to be defined above kCases, which copies it while the file's globals are being
// initialized.
const std::vector<std::string> kStoreDamagedMessages = { "Preferences: {data}/prefs.sqlite was damaged (",
    "); moved it to {data}/prefs.sqlite.damaged-", " and started with fresh preferences" };

const DamageCase kCases[] = {
    { "StoreTruncated",
        [](Sandbox& box) {
            box.damagedBytes = ReadFile(box.Store());
            // Cutting the tail leaves the start of the database in place, so the file still opens
            // like one and the damage lies further in. The garbage row below covers a file that is
            // wrong from its first byte.
            box.damagedBytes.resize(box.damagedBytes.size() / 2);
            WriteFile(box.Store(), box.damagedBytes);
            return Play(box, kStoreDamagedCommands);
        },
        0, kStoreDamagedMessages,
        [](Sandbox& box, const Outcome& run) {
            EXPECT_EQ(run.LastDump().Root()["screen"].AsString(), "MainMenu");
            ExpectFreshStore(box);
        },
        false },
    { "StoreFilledWithGarbage",
        [](Sandbox& box) {
            box.damagedBytes = Garbage(16384);
            WriteFile(box.Store(), box.damagedBytes);
            return Play(box, kStoreDamagedCommands);
        },
        0, kStoreDamagedMessages,
        [](Sandbox& box, const Outcome& run) {
            EXPECT_EQ(run.LastDump().Root()["screen"].AsString(), "MainMenu");
            ExpectFreshStore(box);
        },
        false },
    { "StoreUnreadable",
        [](Sandbox& box) {
            // Tests run as root, for whom no permission bit stops a read: a directory stands in the way.
            fs::remove(box.Store());
            // WriteFile creates missing parents, so with the file gone this makes a directory at
            // the store's own path, with one file in it whose survival the fallback checks.
            WriteFile(box.Store() / "keep", "the player's own file");
            return Play(box, "pref set Fresh int 1\npref get Fresh\nstart\nwait 4\ndump\n");
        },
        0,
        { "cannot open {data}/prefs.sqlite: ",
            "Preferences: running without a saved store; progress made now will not be kept" },
        [](Sandbox& box, const Outcome& run) {
            // `at` throws on an empty list, which GoogleTest reports as a failure, where an index
            // would read past the end. The answer is the first one because `pref set` prints
            // nothing.
            EXPECT_EQ(run.answers.at(0), R"({"pref":"Fresh","value":1})")
                << "the game runs on a store in memory";
            EXPECT_EQ(run.LastDump().Root()["screen"].AsString(), "MainMenu");
            EXPECT_EQ(ReadFile(box.Store() / "keep"), "the player's own file")
                << "nothing in the way is touched";
            EXPECT_TRUE(box.DamagedCopies().empty());
            json::Document dump = run.LastDump();
            EXPECT_EQ(dump.Root()["nodes"]["saveProblemNotice"]["active"].AsBool(), true)
                << "the player is told that nothing is kept";
            EXPECT_EQ(dump.Root()["nodes"]["saveProblemText"]["text"].AsString(),
                "Progress is not being saved: the save file cannot be opened.");
        },
        false },
    { "StoreWriteLockedByAnotherProgram",
        [](Sandbox& box) {
            Game game(box, {});
            game.Send("start\nwait 4\npref get NextLevel\n");
            // Waiting for this answer makes sure the game has opened the store before the lock is
            // taken. Without the wait, the lock could come first and the row would test a start on
            // a locked store.
            EXPECT_EQ(game.ReadLine(), R"({"pref":"NextLevel","value":3})");
            // A database tool holds the write lock while the player plays on.
            sqlite3* holder = nullptr;
            sqlite3_open(box.Store().c_str(), &holder);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first
            // write. The holder changes nothing, so the ROLLBACK later just lets go and the saved
            // progress stays as it was.
            EXPECT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            // Two sets, which is the count in the expected "saved the 2 change(s)" line. The wait
            // gives the notice time to come up before the dump.
            game.Send("pref set Sound int 0\npref set PlayCount int 7\npref get PlayCount\nwait 1\ndump\n");
            EXPECT_EQ(game.ReadLine(), R"({"pref":"PlayCount","value":7})") << "the change is read back";
            json::Document locked = json::Document::Parse(game.ReadLine());
            ExpectFileInUseNotice(locked);
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
            // The lock has to be gone before this: the wait is the time in which the game's retry
            // lands and the notice goes down. The earlier dump was taken with ReadLine, so
            // LastDump finds this one.
            game.Send("wait 2\ndump\n");
            return Finish(game);
        },
        0,
        { "Preferences: cannot set 'Sound' in {data}/prefs.sqlite: ",
            "Notice: Progress is not being saved: another program is using the save file.",
            "Preferences: saved the 2 change(s) that were waiting in {data}/prefs.sqlite",
            "Notice: progress is being saved again" },
        [](Sandbox& box, const Outcome& run) {
            EXPECT_EQ(run.LastDump().Root()["nodes"]["saveProblemNotice"]["active"].AsBool(), false)
                << "the notice goes once a retry lands";
            auto opened = platform::SqlitePreferenceStore::Open(box.data);
            ASSERT_TRUE(opened.store) << opened.message;
            EXPECT_EQ(opened.store->GetInt("Sound"), 0);
            EXPECT_EQ(opened.store->GetInt("PlayCount"), 7);
        } },
    { "StoreWriteLockedPastTheEnd",
        [](Sandbox& box) {
            Game game(box, {});
            game.Send("start\nwait 4\npref get NextLevel\n");
            EXPECT_EQ(game.ReadLine(), R"({"pref":"NextLevel","value":3})");
            // A database tool takes the write lock and keeps it until after the game has ended.
            sqlite3* holder = nullptr;
            sqlite3_open(box.Store().c_str(), &holder);
            EXPECT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            // Two changes, matching the count in the expected message. `LevelDet-2` already exists
            // from SaveProgress, so replacing it keeps the number of level records at 200 for the
            // final check.
            game.Send("pref set PlayCount int 7\npref set LevelDet-2 text 1/2|ant\nwait 1\n");
            // The game must end while the lock is still held. Were the ROLLBACK to come first, a
            // retry could save the changes and no pending file would be left.
            Outcome run = Finish(game);
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
            return run;
        },
        0,
        { "Preferences: 2 change(s) could not be saved in {data}/prefs.sqlite before the game ended; kept "
          "them in {data}/prefs.sqlite.pending, to be saved at the next start" },
        [](Sandbox& box, const Outcome&) {
            // Checked before the second game starts, because that game applies the pending changes
            // and removes the file.
            EXPECT_TRUE(fs::exists(box.data / "prefs.sqlite.pending"));
            Outcome next = Play(box, "pref get PlayCount\npref get LevelDet-2\n");
            ASSERT_EQ(next.answers.size(), 2u) << next.log;
            EXPECT_EQ(next.answers[0], R"({"pref":"PlayCount","value":7})");
            EXPECT_EQ(next.answers[1], R"({"pref":"LevelDet-2","value":"1/2|ant"})");
            // Built with the real path, because the `{data}` mark is replaced in a row's
            // `messages` and not in text used here.
            EXPECT_NE(next.log.find("found 2 change(s) in " + (box.data / "prefs.sqlite.pending").string()),
                std::string::npos)
                << next.log;
            EXPECT_FALSE(fs::exists(box.data / "prefs.sqlite.pending")) << "removed once saved";
        } },
    { "PendingJournalDamaged",
        [](Sandbox& box) {
            box.damagedBytes = Garbage(300);
            // The store itself is left alone, so this row keeps the default `progressKept` and the
            // final check still expects the old progress.
            WriteFile(box.data / "prefs.sqlite.pending", box.damagedBytes);
            return Play(box, "pref get NextLevel\nstart\nwait 1\n");
        },
        0,
        { "Preferences: {data}/prefs.sqlite.pending was damaged (it does not start as a journal of pending "
          "changes); the changes in it are not applied and it was moved to "
          "{data}/prefs.sqlite.pending.damaged-" },
        [](Sandbox& box, const Outcome& run) {
            ASSERT_FALSE(run.answers.empty());
            EXPECT_EQ(run.answers[0], R"({"pref":"NextLevel","value":3})");
            EXPECT_FALSE(fs::exists(box.data / "prefs.sqlite.pending"));
            // Counted here by hand because DamagedCopies looks for `prefs.sqlite.damaged-` and so
            // does not see a journal's copy. That is also why the final check for no damaged
            // stores holds in this row.
            int copies = 0;
            for (const auto& entry : fs::directory_iterator(box.data))
                if (entry.path().filename().string().starts_with("prefs.sqlite.pending.damaged-")) {
                    ++copies;
                    EXPECT_EQ(ReadFile(entry.path()), box.damagedBytes) << "kept as it was found";
                }
            EXPECT_EQ(copies, 1);
        } },
    { "StoreHeldExclusivelyByAnotherProgramAtStart",
        [](Sandbox& box) {
            // A database tool on a rollback journal holds the file exclusively as the game starts: not
            // even a read gets through SQLite's locks.
            sqlite3* holder = nullptr;
            sqlite3_open(box.Store().c_str(), &holder);
            // The journal mode is changed first because under write-ahead logging SQLite lets
            // others read even during an exclusive transaction. With a rollback journal, BEGIN
            // EXCLUSIVE shuts readers out too. sqlite3_exec stops at the first error, so SQLITE_OK
            // covers both statements.
            EXPECT_EQ(sqlite3_exec(
                          holder, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                SQLITE_OK);
            Game game(box, {});
            game.Send("pref get NextLevel\npref set Sound int 0\nstart\nwait 1\ndump\n");
            EXPECT_EQ(game.ReadLine(), R"({"pref":"NextLevel","value":3})") << "the saved progress is read";
            // The second line printed is the dump, as `pref set` and `start` give no answer. It is
            // taken while the lock is still held.
            json::Document held = json::Document::Parse(game.ReadLine());
            EXPECT_EQ(held.Root()["app"]["ended"].AsBool(), false);
            ExpectFileInUseNotice(held);
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
            game.Send("wait 2\ndump\n");
            return Finish(game);
        },
        0,
        { "Preferences: {data}/prefs.sqlite is in use by another program: ",
            "; playing on with the progress read from it; progress is saved once it lets go",
            "Preferences: {data}/prefs.sqlite is no longer held by another program; it is open",
            "Notice: progress is being saved again" },
        [](Sandbox& box, const Outcome& run) {
            // That wording belongs to a second copy of the game, as in the next row. Another
            // program's lock must not be taken for one, or the game would refuse to start.
            EXPECT_EQ(run.log.find("already running"), std::string::npos) << run.log;
            EXPECT_EQ(run.LastDump().Root()["nodes"]["saveProblemNotice"]["active"].AsBool(), false)
                << "the notice goes once a retry lands";
            auto opened = platform::SqlitePreferenceStore::Open(box.data);
            ASSERT_TRUE(opened.store) << opened.message;
            EXPECT_EQ(opened.store->GetInt("Sound"), 0) << "the change made while it was held is saved";
        } },
    { "StoreBusyInAnotherRunningCopy",
        [](Sandbox& box) {
            // The first copy holds the store; it answers once it has it open.
            Game first(box, {});
            first.Send("pref set Owner int 1\npref get Owner\n");
            EXPECT_EQ(first.ReadLine(), R"({"pref":"Owner","value":1})");
            // Play returns once the second copy has ended, and the first holds the store all that
            // time. Its script asks for a dump, so the empty `answers` checked below show that it
            // stopped before running its commands.
            Outcome second = Play(box, "pref set Intruder int 1\nstart\nwait 1\ndump\n");
            // The first copy goes on as if nothing happened.
            first.Send("pref set Owner int 2\npref get NextLevel\n");
            EXPECT_EQ(first.ReadLine(), R"({"pref":"NextLevel","value":3})");
            // Finished here to check its own exit status. It also ends before the fallback opens
            // the store and looks for the last `Owner` value, 2.
            EXPECT_EQ(first.Finish(), 0);
            return second;
        },
        1,
        { "letterloom: the game is already running with the progress in {data}; close the other copy "
          "first." },
        [](Sandbox& box, const Outcome& run) {
            EXPECT_TRUE(run.answers.empty()) << "the second copy ends before it runs anything";
            auto opened = platform::SqlitePreferenceStore::Open(box.data);
            ASSERT_TRUE(opened.store) << opened.message;
            EXPECT_EQ(opened.store->GetInt("Owner"), 2);
            EXPECT_FALSE(opened.store->HasKey("Intruder"));
        } },
    { "WordListTruncated",
        [](Sandbox& box) {
            WriteFile(box.res / WordsJson::ResourcePath, kTeaList.substr(0, kTeaList.size() / 2));
            return Play(box, kToThePlayButton);
        },
        0,
        { "WordsJson: Words_lists/finding-words.json is damaged (line 3, column ",
            "); the catalogue is empty" },
        [](Sandbox&, const Outcome& run) {
            json::Document dump = run.LastDump();
            EXPECT_EQ(dump.Root()["global"]["levels"].AsInt(), 0);
            EXPECT_EQ(dump.Root()["app"]["ended"].AsBool(), false);
        } },
    { "WordListMalformed",
        [](Sandbox& box) {
            std::string list = kTeaList;
            // The first `},` closes the first record. Adding 1 steps over the brace, so just the
            // comma is erased.
            list.erase(list.find("},") + 1, 1); // No comma between the two records.
            WriteFile(box.res / WordsJson::ResourcePath, list);
            return Play(box, kToThePlayButton);
        },
        0,
        { "WordsJson: Words_lists/finding-words.json is damaged (line 4, column ",
            "); the catalogue is empty" },
        [](Sandbox&, const Outcome& run) {
            json::Document dump = run.LastDump();
            EXPECT_EQ(dump.Root()["global"]["levels"].AsInt(), 0);
            EXPECT_EQ(dump.Root()["screen"].AsString(), "MainMenu");
        } },
    { "WordListMissing",
        [](Sandbox& box) {
            return ReadResources(box, [] {
                // `box.res` is still empty here, so each lookup has to cope with a list that is
                // not there: an empty catalogue, and no word by id or at random.
                EXPECT_TRUE(WordsJson::GetWords().empty());
                EXPECT_FALSE(WordsJson::GetWordFromId(1));
                EXPECT_FALSE(WordsJson::GetRandomWord());
            });
        },
        0, { "WordsJson: Words_lists/finding-words.json is missing; the catalogue is empty" }, nullptr },
    { "GamesListDamaged",
        [](Sandbox& box) {
            WriteFile(
                box.res / GamesJson::ResourcePath, R"({"games": [{"gameName": "Loomdoku", "gameUrl": )");
            return ReadResources(box, [] { EXPECT_TRUE(GamesJson::GetGames().games.empty()); });
        },
        0, { "Games: Games/games.json is damaged (line 1, column ", "); the more-games list is empty" },
        nullptr },
    { "SettingsDamaged",
        [](Sandbox& box) {
            // The link is complete before the text breaks off. A reader that applied values as it
            // went would take it, and the fallback checks that the old link stays.
            WriteFile(box.data / "settings.json", R"({"storePageLink": "https://elsewhere.example/", )");
            return Play(box, "start\nwait 4\ndump\n");
        },
        0,
        { "Settings {data}/settings.json: not a settings document (line 1, column ",
            "); none of it is used" },
        [](Sandbox& box, const Outcome& run) {
            EXPECT_EQ(run.LastDump().Root()["screen"].AsString(), "MainMenu");
            platform::Settings settings;
            // Set before the call, so that an unchanged value can be told from one the file
            // replaced.
            settings.storePageLink = "https://store.letterloom.example/apps/letterloom";
            EXPECT_FALSE(app::ApplySettingsFile(settings, (box.data / "settings.json").string(), true));
            EXPECT_EQ(settings.storePageLink, "https://store.letterloom.example/apps/letterloom");
        } },
    { "SettingsWithBadValues",
        [](Sandbox& box) {
            // Written beside the data directory and passed with `--settings`, unlike the row
            // above, which uses the file inside it. Of its three values, 7 lies outside 0 to 1 and
            // the link is not http(s), while 0.5 is good.
            WriteFile(box.root / "mine.json",
                R"({"adSimulation": {"fillRate": 7, "latencySeconds": 0.5}, "storePageLink": "file:///etc/passwd"})");
            return Play(box, "start\nwait 4\ndump\n", { "--settings", (box.root / "mine.json").string() });
        },
        0,
        { "Settings {root}/mine.json: 'adSimulation.fillRate' must be a number from 0 to 1; keeping the "
          "value it had",
            "Settings {root}/mine.json: 'storePageLink' must be an http(s) link; keeping the value it had" },
        [](Sandbox& box, const Outcome& run) {
            EXPECT_EQ(run.LastDump().Root()["screen"].AsString(), "MainMenu");
            platform::Settings settings;
            settings.storePageLink = "https://store.letterloom.example/apps/letterloom";
            // True although two values are refused: bad values are skipped one at a time, whereas
            // a document that does not parse is refused as a whole and gives false.
            EXPECT_TRUE(app::ApplySettingsFile(settings, (box.root / "mine.json").string(), false));
            EXPECT_EQ(settings.adSimulation.fillRate, 1.0);
            EXPECT_EQ(settings.adSimulation.latencySeconds, 0.5) << "the good value beside them is taken";
            EXPECT_EQ(settings.storePageLink, "https://store.letterloom.example/apps/letterloom");
        } },
    { "LayoutWithBrokenJson",
        [](Sandbox& box) {
            WriteFile(
                box.res / "screens/Broken.json", R"({"root": {"name": "Broken", "behaviour": "DevScreen", )");
            return Play(box, "open Broken\nframes 3\ndump\n");
        },
        0,
        { "Layout screens/Broken.json: : not a valid layout (line 1, column ",
            "Screens: cannot load screen 'Broken'; the screen is empty" },
        [](Sandbox&, const Outcome& run) {
            json::Document dump = run.LastDump();
            EXPECT_EQ(dump.Root()["screen"].AsString(), "Broken");
            EXPECT_EQ(dump.Root()["app"]["ended"].AsBool(), false) << "the game goes on with an empty screen";
        } },
    { "LayoutNamingAMissingOperation",
        [](Sandbox& box) {
            WriteFile(box.res / "screens/MissingOp.json", kMissingOperationScreen);
            // The broken button is tapped first, so the count of 1 shows both that its tap did
            // nothing and that the working button still answers afterwards.
            return Play(box, "open MissingOp\ntap brokenButton\ntap countButton\ndump\n");
        },
        0, { "Layout: 'brokenButton' calls unknown operation 'NoSuchOperation'; the tap does nothing" },
        [](Sandbox&, const Outcome& run) {
            json::Document dump = run.LastDump();
            EXPECT_EQ(dump.Root()["dev"]["taps"].AsInt(), 1) << "only that button is dead";
            EXPECT_EQ(dump.Root()["nodes"]["tapCountText"]["text"].AsString(), "1");
        } },
};

class DamagedFiles : public ::testing::TestWithParam<DamageCase> { };

TEST_P(DamagedFiles, SayWhatHappenedFallBackSafelyAndLoseNothingSaved)
{
    const DamageCase& c = GetParam();
    Sandbox box;
    ASSERT_FALSE(box.root.empty());
    SaveProgress(box);

    const Outcome run = c.damageAndRun(box);

    EXPECT_EQ(run.status, c.status) << run.log;
    // The undefined-behaviour sanitizer prints these words in its reports, which go to standard
    // error and so into the game's log. In a build with it, a report fails the row even if the
    // game went on to exit normally.
    EXPECT_EQ(run.log.find("runtime error"), std::string::npos) << run.log;
    // Taken by value because the marks are replaced in place: `{data}/prefs.sqlite` becomes the
    // sandbox's real path before the search. The inner loop repeats until no mark is left, so a
    // message may name the same folder twice.
    for (std::string message : c.messages) {
        for (auto [mark, path] : { std::pair { "{data}", box.data }, std::pair { "{root}", box.root } })
            for (auto at = message.find(mark); at != std::string::npos; at = message.find(mark))
                message.replace(at, std::string_view(mark).size(), path.string());
        EXPECT_NE(run.log.find(message), std::string::npos) << "no line with: " << message << "\nlog:\n"
                                                            << run.log;
    }
    // Runs before the check of the saved progress, so that check also covers what a fallback does
    // itself, such as starting a second game on the same sandbox.
    if (c.fallback)
        c.fallback(box, run);
    // Opens the store in this process, so the row's games must have ended by now. The first and
    // last level records are compared whole, and the count catches records lost or added between
    // them.
    if (c.progressKept) {
        EXPECT_TRUE(box.DamagedCopies().empty());
        auto opened = platform::SqlitePreferenceStore::Open(box.data);
        ASSERT_TRUE(opened.store) << opened.message;
        EXPECT_EQ(opened.store->GetInt("NextLevel"), kSavedNextLevel);
        EXPECT_EQ(opened.store->GetString("LevelDet-1"), kSavedRecord);
        EXPECT_EQ(opened.store->GetString("LevelDet-200"), "0/4|");
        auto keys = opened.store->Keys();
        EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                      [](const std::string& k) { return k.starts_with("LevelDet-"); }),
            200)
            << "no record is written for a level that is not there";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFiles, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

} // namespace
