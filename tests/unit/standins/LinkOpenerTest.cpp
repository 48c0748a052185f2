// LinkOpenerTest.cpp — which links are opened, the opener's exact arguments, failures and recording.
#include "backends/standins/LinkOpener.h"

#include "../CaseNames.h"
#include "../TempDir.h"
#include "backends/standins/HostSystem.h"
#include "backends/standins/HostedAndroid.h"
#include "backends/standins/StandInServices.h"
#include "engine/Backend.h"
#include "engine/Engine.h"
#include "game/core/Journal.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace platform;

namespace {

// One row of the link table. The name ends up in a gtest test name, so it must be unique within
// the table and hold only letters, digits or underscores.
struct LinkCase {
    const char* name;
    const char* url;
    bool openable;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LinkCase. Without it a failing row would be printed as the raw bytes of the struct, mostly
// pointer values.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << testsupport::Quoted(c.url); }

class LinkCheck : public ::testing::TestWithParam<LinkCase> { };

TEST_P(LinkCheck, OnlyPlainWebLinks)
{
    EXPECT_EQ(LinkOpener::IsOpenable(GetParam().url), GetParam().openable) << GetParam().url;
}

// The lambda at the end names each test after its row, for example
// Table/LinkCheck.OnlyPlainWebLinks/StorePage, so a single row can be picked with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Table, LinkCheck,
    ::testing::Values(
        //        name                  url                                                 openable
        LinkCase { "StorePage", "https://store.example/details?id=com.letterloom", true },
        LinkCase { "PlainHttp", "http://store.example/dev?id=123&hl=en", true },
        LinkCase { "UpperCaseScheme", "HTTPS://store.example/", true }, // Schemes are case-blind.
        LinkCase { "ShellCharacters", "https://store.example/a;b$(c)'d'", true }, // Harmless without a shell.
        LinkCase { "Script", "javascript:alert(1)", false }, LinkCase { "File", "file:///etc/passwd", false },
        LinkCase { "Market", "market://details?id=com.letterloom", false },
        LinkCase { "Ftp", "ftp://store.example/", false },
        LinkCase { "NoHost", "https://", false }, // No host.
        LinkCase { "EmptyHost", "https:///path", false },
        LinkCase { "Blank", "https://store.example/a b", false }, // A blank.
        LinkCase { "NewlineOption", "https://store.example/\n--help", false }, // Control characters.
        LinkCase { "Tab", "https://store.example/\t", false },
        LinkCase { "Delete", "https://store.example/\x7f", false },
        LinkCase { "LeadingBlank", " https://store.example/", false }, LinkCase { "Empty", "", false },
        LinkCase { "LeadingDash", "-https://store.example/", false }),
    [](const auto& info) { return std::string(info.param.name); });

// Waits (bounded) for spawned openers to end; only process start-up is being waited for.
void ReapAll(LinkOpener& opener)
{
    // 500 rounds of 10 ms give about five seconds. An opener that hangs therefore ends in a failed
    // expectation in the calling test, not in a run that never finishes.
    for (int i = 0; i < 500 && opener.RunningChildren() > 0; ++i) {
        opener.ReapChildren();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Fixture for the tests that start real processes. The script and the file it writes both live in
// a temporary directory belonging to the one test, so a leftover args file cannot be mistaken for
// a new one.
class Spawning : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With an empty path, dir would be empty too and the script would land in the working
        // directory. A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_FALSE(scratch.path.empty());
        dir = scratch.path;
    }
    // An opener's end posts a reap to the main thread; no frame loop runs here to take it.
    void TearDown() override { platform::DiscardPostedWork(); }
    // An opener that writes its argument count and each argument on a line of its own.
    std::string FakeOpener(int exitStatus)
    {
        // The path is the same on each call, so a second call in one test replaces the first
        // script. An opener made earlier would then run the new one.
        auto path = dir / "opener";
        // The stream is a temporary that is closed at the end of this statement. That matters
        // because Linux refuses to execute a file that is still open for writing. The script uses
        // printf for the arguments because some shells' echo would interpret backslashes in them.
        std::ofstream(path)
            << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
            << (dir / "args").string() << "\"\nexit " << exitStatus << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }
    // Returns the whole file as written by the script, or an empty string when no script has run
    // and the file is absent.
    std::string Args() const
    {
        std::ifstream in(dir / "args");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    testsupport::TempDir scratch { "letterloom-links" };
    std::filesystem::path dir;
};

} // namespace

TEST(LinkArguments, TheLinkIsOneArgument)
{
    // The program comes first and the link second, with its & left bare. Nothing parses the list
    // as a command line, so quotes or escapes would become part of the link.
    EXPECT_EQ(LinkOpener::Arguments("xdg-open", "https://s.example/?a=1&b=2"),
        (std::vector<std::string> { "xdg-open", "https://s.example/?a=1&b=2" }));
}

TEST_F(Spawning, OpenerGetsExactlyTheLinkWithoutAShell)
{
    LinkOpener opener(LinkOpener::Mode::Open, FakeOpener(0));
    int failures = 0;
    opener.onFailure = [&](const std::string&) { ++failures; };
    // A shell would split this at the semicolon, the & and the bar, run id twice and create a file
    // called pwned. ${IFS} takes the place of a blank, since a link with a real blank is refused
    // before anything starts.
    const std::string url = "https://store.example/a;touch${IFS}pwned$(id)`id`'q'&b=|x";
    ASSERT_TRUE(opener.Open(url));
    ReapAll(opener);
    EXPECT_EQ(opener.RunningChildren(), 0u);
    // The script writes the argument count first, so "1" shows that the link was not split, and
    // the next line shows that no character was changed.
    EXPECT_EQ(Args(), "1\n" + url + "\n");
    // The relative name is looked up in the test's own working directory, which a child process
    // inherits by default.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(failures, 0);
}

TEST_F(Spawning, RefusedOrFailedLinksAreReported)
{
    std::vector<std::string> failed;
    LinkOpener refusing(LinkOpener::Mode::Open, FakeOpener(0));
    refusing.onFailure = [&](const std::string& url) { failed.push_back(url); };
    // A refused link is reported through onFailure as well as by the false result, which is why it
    // heads the list compared at the end.
    EXPECT_FALSE(refusing.Open("javascript:alert(1)"));
    EXPECT_FALSE(std::filesystem::exists(dir / "args")); // Nothing was started.

    LinkOpener failing(LinkOpener::Mode::Open, FakeOpener(3));
    failing.onFailure = [&](const std::string& url) { failed.push_back(url); };
    // True means only that the opener was started. Its exit status 3 becomes known when the child
    // is reaped, and the failure is reported then.
    EXPECT_TRUE(failing.Open("https://store.example/x"));
    ReapAll(failing);

    // The result of this Open is ignored on purpose: the test leaves open whether a missing
    // program is noticed at the start or when the child ends. Either way the link must have been
    // reported once when ReapAll returns.
    LinkOpener missing(LinkOpener::Mode::Open, (dir / "no-such-opener").string());
    missing.onFailure = [&](const std::string& url) { failed.push_back(url); };
    (void)missing.Open("https://store.example/y");
    ReapAll(missing);

    // The order is fixed because each opener is drained before the next one starts.
    EXPECT_EQ(failed,
        (std::vector<std::string> {
            "javascript:alert(1)", "https://store.example/x", "https://store.example/y" }));
}

TEST_F(Spawning, AnOpenerThatEndsPostsItsOwnReap)
{
    // Work left over from an earlier test would satisfy the wait below before this opener had
    // ended.
    platform::DiscardPostedWork();
    std::vector<std::string> failed;
    LinkOpener opener(LinkOpener::Mode::Open, FakeOpener(3));
    opener.onFailure = [&](const std::string& url) { failed.push_back(url); };
    ASSERT_TRUE(opener.Open("https://store.example/x"));
    // Nobody calls ReapChildren: the opener's end alone brings the reap to the main thread.
    for (int i = 0; i < 500 && !platform::HasPostedWork(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(platform::HasPostedWork());
    // Runs the posted reap on this thread, standing in for a frame of the main loop. Afterwards
    // the child must be gone and its exit status reported, just as with a direct ReapChildren.
    platform::RunPostedWork();
    EXPECT_EQ(opener.RunningChildren(), 0u);
    EXPECT_EQ(failed, std::vector<std::string> { "https://store.example/x" });
}

TEST(LinkRecording, HeadlessRecordsInsteadOfOpening)
{
    // The journal is shared with other tests, so it is emptied before and after, and recording is
    // switched off again at the end.
    TheJournal().Clear();
    TheJournal().recording = true;
    // The path names no program, so the accepted link below can only succeed if Record mode starts
    // nothing.
    LinkOpener opener(LinkOpener::Mode::Record, "/nonexistent/opener");
    EXPECT_TRUE(opener.Open("https://store.example/details?id=com.letterloom"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // Only the accepted link is recorded. The refused one returns false and leaves no entry.
    EXPECT_EQ(
        TheJournal().links, std::vector<std::string> { "https://store.example/details?id=com.letterloom" });
    EXPECT_EQ(opener.RunningChildren(), 0u);
    TheJournal().Clear();
    TheJournal().recording = false;
}

// The player reads what happened in words that fit the message; the link and the reason go to the log.
TEST(LinkFailure, ShownInThePlayersWordsWithTheLinkOnlyInTheLog)
{
    testsupport::TempDir scratch { "letterloom-links" };
    std::vector<std::string> log;
    int sink = Log::AddSink([&log](std::string_view line) { log.emplace_back(line); });
    {
        app::Engine engine;
        app::ServiceOptions options;
        options.dataDir = scratch.path.string();
        StandInServices standIns(options, LinkOpener::Mode::Record, engine);
        standIns.System().OpenUrl("javascript:alert(1)");
        // Comparing the whole toast with the fixed message shows that neither the link nor the
        // reason has been added to it.
        EXPECT_EQ(standIns.Android().CurrentToast(), std::string(LinkOpener::FailureMessage));
        engine.Shutdown();
    }
    Log::RemoveSink(sink);
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                  [](const std::string& line) {
                      // The prefix stops at the opening bracket, so the wording of the reason can
                      // change without breaking the test.
                      return line.starts_with("Links: cannot open javascript:alert(1) (");
                  }),
        log.end());
}
