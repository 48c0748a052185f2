// StartUpTest.cpp — the executable refuses a screen or level it cannot open, before any window appears.
#include "../../../bench/common/ChildProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each table row becomes one launch of the real executable. RunGame gives the child its own
// folder, waits for it to end and returns its exit status and standard error as an Outcome. The
// test then compares both with the row, so a refusal needs the right status as well as the right
// message.
struct Outcome {
    // Stays -1 if the child is not running once constructed, which cannot pass for the expected 2.
    int status = -1;
    std::string error; // Standard error.
};

// Runs the game with `args` (no shell), standard input empty, a fresh data directory.
Outcome RunGame(std::vector<std::string> args)
{
    // The process id separates test processes running at once; this counter separates calls within
    // one.
    static int runs = 0;
    const fs::path dir = fs::temp_directory_path()
        / ("ll-startup-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    fs::remove_all(dir);
    fs::create_directories(dir);
    bench::ChildProcess::Options options;
    options.binary = LETTERLOOM_BINARY;
    options.args = { "--data-dir", (dir / "data").string() };
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.logFile = dir / "stderr";
    Outcome run;
    {
        // The inner scope destroys the child before its log is read and its folder removed.
        bench::ChildProcess game(options);
        if (game.Running())
            run.status = game.Finish();
    }
    std::ostringstream text;
    // An empty or unopened log inserts nothing, leaving the error text empty.
    text << std::ifstream(options.logFile).rdbuf();
    run.error = text.str();
    fs::remove_all(dir);
    return run;
}

struct OpenCase {
    std::vector<std::string> args;
    // A part is enough: the 999999 case stops before the highest level, so it holds for any list
    // length.
    const char* message; // Part of standard error.
};

TEST(StartUp, AScreenOrLevelThatCannotBeOpenedIsRefusedWithStatus2)
{
    const OpenCase cases[] = {
        // args                                                    message
        { { "--open", "Nonsense" }, "letterloom: there is no screen 'Nonsense' to open" },
        { { "--open", "../screens/MainMenu" }, "there is no screen '../screens/MainMenu' to open" },
        { { "--open", "GamePlay", "--level", "999999" },
            "there is no level 999999 in the word list (levels 1 to " },
        { { "--open", "GamePlay", "--level", "-5" }, "there is no level -5 in the word list" },
        { { "--open", "GamePlay", "--level", "0" }, "there is no level 0 in the word list" },
        { { "--headless", "--open", "GamePlay" }, "--open is for the window" },
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        Outcome run = RunGame(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
    }
}

} // namespace
