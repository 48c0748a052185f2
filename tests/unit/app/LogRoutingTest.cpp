// LogRoutingTest.cpp — where the game's diagnostic lines go: the log file always, the player's terminal
// only warnings unless --verbose, and headless runs keep every line on standard error.
#include "../../../bench/common/ChildProcess.h"
#include "../TempDir.h"
#include "backends/store/StoreLock.h"
#include "game/core/LogFile.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    int status = -1; // The exit status, or 128 + the signal that ended it.
    bool hung = false; // Ended by the test after half a minute.
    std::string err; // Standard error.
    std::string log; // letterloom.log in the data directory.
};

class LogRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path.empty());
        std::ofstream(dir.path / "odd.json") << R"({ "colour": "blue" })"; // One settings warning.
    }

    // Runs the game (SDL's dummy drivers: a window that needs no display) with `input` on standard
    // input. A window run is ended, as a player closing it would, once this launch has logged `until`.
    Outcome Launch(std::vector<std::string> args, const std::string& input, const std::string& until = {})
    {
        bench::ChildProcess::Options options;
        options.binary = LETTERLOOM_BINARY;
        options.args = { "--data-dir", Data().string(), "--seed", "1", "--settings",
            (dir.path / "odd.json").string() };
        options.args.insert(options.args.end(), args.begin(), args.end());
        options.env = { "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy" };
        options.firstInput = input;
        const fs::path errFile = dir.path / ("err-" + std::to_string(++runs));
        options.logFile = errFile;
        const std::size_t logBefore = LogText().size(); // Earlier launches' lines.
        bench::ChildProcess game(options);
        game.CloseInput(); // The whole input is in: a headless run reads to its end and stops.
        Outcome run;
        if (!until.empty()) {
            for (int i = 0; i < 600 && LogText().find(until, logBefore) == std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            game.Signal(SIGTERM); // SDL turns it into a quit, as closing the window does.
        }
        // A launch that hangs (start-up blocked on a file) is ended, so that it fails instead.
        run.status = game.Finish(std::chrono::seconds(30));
        run.hung = game.TimedOut();
        run.err = Read(errFile);
        run.log = LogText();
        return run;
    }
    fs::path Data() const { return dir.path / "data"; }
    // Never opened unless it is a regular file: reading a FIFO here would block the test itself.
    std::string LogText() const
    {
        std::error_code ec;
        const fs::path log = Data() / "letterloom.log";
        return fs::is_regular_file(log, ec) ? Read(log) : std::string();
    }

    testsupport::TempDir dir { "letterloom-logrouting" };
    int runs = 0;
};

constexpr const char* AdLine = "HandleAdLoaded event received"; // An ordinary diagnostic line.
constexpr const char* Warning = "unknown key 'colour'";

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

TEST_F(LogRouting, AWindowTellsThePlayerOnlyWarningsUnlessVerbose)
{
    Outcome quiet = Launch({}, "", AdLine);
    EXPECT_TRUE(Has(quiet.log, AdLine)) << quiet.log;
    EXPECT_TRUE(Has(quiet.log, Warning)) << quiet.log;
    EXPECT_FALSE(Has(quiet.err, AdLine)) << quiet.err;
    EXPECT_TRUE(Has(quiet.err, Warning)) << quiet.err;

    Outcome verbose = Launch({ "--verbose" }, "", AdLine);
    EXPECT_TRUE(Has(verbose.err, AdLine)) << verbose.err;
    EXPECT_TRUE(Has(verbose.err, Warning)) << verbose.err;
    // Both launches are in the one file, each marked.
    std::size_t starts = 0;
    for (std::size_t at = 0; (at = verbose.log.find("--- letterloom started ", at)) != std::string::npos;
         ++at)
        ++starts;
    EXPECT_EQ(starts, 2u);
}

TEST_F(LogRouting, HeadlessKeepsEveryLineOnStandardErrorAndInTheFile)
{
    Outcome run = Launch({ "--headless" }, "start\nwait 2\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, AdLine)) << run.err;
    EXPECT_TRUE(Has(run.err, Warning)) << run.err;
    EXPECT_TRUE(Has(run.log, AdLine)) << run.log;
    EXPECT_FALSE(Has(run.err, "--- letterloom started")) << "the file's own mark stays in the file";
}

TEST_F(LogRouting, ALogFileThatCannotOpenIsOneWarningAndTheGamePlaysOn)
{
    fs::create_directories(Data() / "letterloom.log"); // A folder where the file should be.
    Outcome run = Launch({ "--headless" }, "start\nwait 2\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    std::size_t warnings = 0;
    for (std::size_t at = 0; (at = run.err.find("Log: cannot open", at)) != std::string::npos; ++at)
        ++warnings;
    EXPECT_EQ(warnings, 1u) << run.err;
    EXPECT_TRUE(Has(run.err, AdLine)) << "the game went on: " << run.err;
}

// A FIFO in the log file's place once blocked start-up for ever (opening it for writing waits for a
// reader); like any other file that is not a regular one, it is refused and the game plays on.
TEST_F(LogRouting, AFifoInTheLogFilesPlaceIsRefusedAndStartUpGoesOn)
{
    fs::create_directories(Data());
    ASSERT_EQ(::mkfifo((Data() / "letterloom.log").c_str(), 0600), 0);
    Outcome run = Launch({ "--headless" }, "start\nwait 2\nquit\n");
    ASSERT_FALSE(run.hung) << "start-up waited on the FIFO";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "Log: cannot open ")) << run.err;
    EXPECT_TRUE(Has(run.err, "not a regular file; the game goes on without a log file")) << run.err;
    EXPECT_TRUE(Has(run.err, AdLine)) << "the game went on: " << run.err;
}

// A second copy is turned away because one already runs (here the test holds the data directory as the
// running copy would). Its start-up must leave the running copy's log as it was: once it rotated the
// nearly full file, and the running copy's history was lost when that copy next rotated.
TEST_F(LogRouting, ASecondCopyTurnedAwayLeavesTheRunningCopysLogAlone)
{
    fs::create_directories(Data());
    auto running = platform::StoreLock::Acquire(Data());
    ASSERT_EQ(running.status, platform::StoreLock::Status::Held) << running.error;
    const std::string history(platform::LogFile::DefaultMaxBytes - 40, 'h');
    std::ofstream(Data() / "letterloom.log") << history << '\n';
    std::ofstream(Data() / "letterloom.log.1") << "older history\n";

    Outcome second = Launch({ "--headless" }, "start\nquit\n");
    ASSERT_FALSE(second.hung);
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_TRUE(Has(second.err, "already running")) << second.err;
    EXPECT_TRUE(second.log.starts_with(history + "\n"))
        << "the running copy's lines stay; the file starts: " << second.log.substr(0, 80);
    EXPECT_EQ(Read(Data() / "letterloom.log.1"), "older history\n");
}
