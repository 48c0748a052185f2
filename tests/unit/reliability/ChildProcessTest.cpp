// ChildProcessTest.cpp — the one child-process helper the tests, the scenario runner and the bench tools
// start the game with: a signal the child handles, a child that never ends, and where its error goes.
#include "../../../bench/common/ChildProcess.h"

#include "../TempDir.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bench::ChildProcess::Options Shell(const std::string& script)
{
    bench::ChildProcess::Options o;
    o.binary = "/bin/sh";
    o.args = { "-c", script };
    return o;
}

std::string ReadFile(const fs::path& file)
{
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// A signal the child handles, as the window's close: it goes on to its own end, and what it printed
// after the signal and its exit status are both collected.
TEST(ChildProcess, ASignalTheChildHandlesLetsItEndByItself)
{
    bench::ChildProcess child(
        Shell("trap 'echo closing; exit 3' TERM; echo ready; while :; do sleep 0.02; done"));
    ASSERT_TRUE(child.Running());
    ASSERT_EQ(child.ReadLine(10s), "ready");
    child.Signal(SIGTERM);
    EXPECT_TRUE(child.Running()); // Not reaped: it still has its last words to say.
    EXPECT_EQ(child.Finish(10s), 3);
    EXPECT_FALSE(child.TimedOut());
    EXPECT_EQ(child.answers, std::vector<std::string> { "closing" });
}

TEST(ChildProcess, AChildThatNeverEndsIsKilledAtTheTimeout)
{
    bench::ChildProcess child(Shell("exec sleep 30"));
    ASSERT_TRUE(child.Running());
    EXPECT_EQ(child.Finish(200ms), 128 + SIGKILL);
    EXPECT_TRUE(child.TimedOut());
    EXPECT_FALSE(child.Running());
}

TEST(ChildProcess, InputEnvironmentAndStandardErrorReachTheChild)
{
    testsupport::TempDir dir("letterloom-child");
    ASSERT_FALSE(dir.path.empty());
    auto options = Shell("read first; echo \"$first $LL_CHILD_WORD\"; echo oops >&2; exit 5");
    options.firstInput = "hello\n";
    options.env = { "LL_CHILD_WORD=there" };
    options.logFile = dir.path / "err";
    bench::ChildProcess child(options);
    EXPECT_EQ(child.Finish(10s), 5);
    EXPECT_EQ(child.answers, std::vector<std::string> { "hello there" });
    EXPECT_EQ(ReadFile(dir.path / "err"), "oops\n");
}

// The scenario runner leaves the game's standard error on its own, where ctest shows it.
TEST(ChildProcess, KeptStandardErrorIsThisProcesssOwn)
{
    testsupport::TempDir dir("letterloom-child");
    ASSERT_FALSE(dir.path.empty());
    const fs::path ours = dir.path / "ours";
    int saved = ::dup(2);
    int file = ::open(ours.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    ::close(file);
    int status = 0;
    {
        auto options = Shell("echo kept >&2");
        options.keepError = true;
        options.logFile = dir.path / "unused";
        bench::ChildProcess child(options);
        status = child.Finish(10s);
    }
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(ours), "kept\n");
    EXPECT_FALSE(fs::exists(dir.path / "unused"));
}

} // namespace
