// StartUpTest.cpp — the executable refuses a screen or level it cannot open, before any window appears.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts the built game as a child process and checks how it refuses a bad `--open` or `--level`.
// Each case's arguments go through RunGame, which spawns the binary with its standard error sent
// to a file, waits for it to end, and returns the exit status with that text. The test then wants
// status 2 and the expected message. The child is given this process's environment through
// `environ`.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the spawn fails, a value that neither an exit code nor a signal can give.
    int status = -1;
    std::string error; // Standard error.
};

// Runs the game with `args` (no shell), standard input empty, a fresh data directory.
Outcome RunGame(std::vector<std::string> args)
{
    static int runs = 0;
    const fs::path dir = fs::temp_directory_path()
        / ("ll-startup-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Must come before the pointers are collected: `argv` points into these strings, and an
    // insertion would move them.
    args.insert(args.begin(), { LETTERLOOM_BINARY, "--data-dir", (dir / "data").string() });
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errFile = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by signal 11 gives 139, so a crash can't pass for the refusal status 2.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ostringstream text;
    // Read before the folder is removed. An empty file merely leaves the text empty.
    text << std::ifstream(errFile).rdbuf();
    run.error = text.str();
    fs::remove_all(dir);
    return run;
}

struct OpenCase {
    std::vector<std::string> args;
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
