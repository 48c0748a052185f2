// LogFileTest.cpp — the log file in the data directory: kept across launches, rotated at its size,
// one old file kept, and a log that cannot open; sinks that take warnings only.
#include "game/core/LogFile.h"

#include "../TempDir.h"
#include "game/core/Log.h"

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using platform::Log;
using platform::LogFile;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LogFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path.empty()); }
    std::filesystem::path Current() const { return dir.path / "data" / "letterloom.log"; }
    std::filesystem::path Old() const { return dir.path / "data" / "letterloom.log.1"; }
    testsupport::TempDir dir { "letterloom-logfile" };
};

} // namespace

TEST_F(LogFiles, KeepsEveryLineExactlyAndAppendsAcrossLaunches)
{
    std::string error;
    for (const char* line : { "ShowGreenGlow", "SavedMainGame UpdateGameDetails -- 1 -- 1/3|eat" }) {
        auto log = LogFile::Open(dir.path / "data", error); // Makes the folder, as on a first launch.
        ASSERT_TRUE(log) << error;
        log->Write(line);
        // Flushed at once: a crash right after a line keeps it.
        EXPECT_EQ(Lines(Current()).back(), line);
    }
    auto lines = Lines(Current());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("--- letterloom started ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "ShowGreenGlow");
    EXPECT_EQ(lines[2].rfind("--- letterloom started ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "SavedMainGame UpdateGameDetails -- 1 -- 1/3|eat");
    EXPECT_FALSE(std::filesystem::exists(Old()));
}

TEST_F(LogFiles, RotatesBeforePassingItsSizeAndKeepsOneOldFile)
{
    std::string error;
    const std::uintmax_t max = 200;
    auto log = LogFile::Open(dir.path / "data", error, max);
    ASSERT_TRUE(log) << error;
    log->AllowRotation(); // The only running copy.
    const std::string line(39, 'x'); // 40 bytes with its newline.
    std::vector<std::string> written;
    for (int i = 0; i < 20; ++i) {
        std::string numbered = std::to_string(100 + i) + line.substr(3);
        log->Write(numbered);
        written.push_back(numbered);
        EXPECT_LE(std::filesystem::file_size(Current()), max) << "after line " << i;
    }
    // Five 40-byte lines fill a file, so the two files hold the newest lines in order, at least a full
    // file's worth of them, and nothing older is kept.
    auto current = Lines(Current());
    auto old = Lines(Old());
    std::vector<std::string> kept = old;
    kept.insert(kept.end(), current.begin(), current.end());
    ASSERT_GE(kept.size(), 5u);
    EXPECT_LE(current.size(), 5u);
    EXPECT_EQ(kept, std::vector<std::string>(written.end() - long(kept.size()), written.end()));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "data" / "letterloom.log.2"));

    // A line longer than the whole size still gets written, on a file of its own.
    log->Write(std::string(300, 'y'));
    EXPECT_EQ(Lines(Current()), std::vector<std::string> { std::string(300, 'y') });
    EXPECT_EQ(Lines(Old()), current);
}

TEST_F(LogFiles, AFileThatCannotOpenSaysWhereAndWhy)
{
    std::filesystem::create_directories(Current()); // A folder where the file should be.
    std::string error;
    EXPECT_FALSE(LogFile::Open(dir.path / "data", error));
    EXPECT_NE(error.find(Current().string()), std::string::npos) << error;
    EXPECT_NE(error.find("directory"), std::string::npos) << error;
}

// Only a regular file is a log: a FIFO would block the game's start until a reader came (here one
// waits, so the open itself cannot hang the test), and a device would swallow or spill the lines.
TEST_F(LogFiles, RefusesWhatIsNotARegularFile)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        { "a FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); } },
        { "a link to a device",
            [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/null", at); } },
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.path / "data");
        std::filesystem::create_directories(dir.path / "data");
        c.make(Current());
        const int reader = ::open(Current().c_str(), O_RDONLY | O_NONBLOCK);
        std::string error;
        EXPECT_FALSE(LogFile::Open(dir.path / "data", error)) << c.what;
        EXPECT_NE(error.find(Current().string()), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << c.what << ": " << error;
        if (reader >= 0) {
            char byte;
            EXPECT_LE(::read(reader, &byte, 1), 0) << c.what << ": nothing was written into it";
            ::close(reader);
        }
    }
}

// A second copy of the game, turned away because one already runs, opens the same file. Its lines may
// be appended, but it must not rotate: the running copy's history would be renamed over the old file.
TEST_F(LogFiles, RotatesOnlyOnceThisCopyHoldsTheDataDirectory)
{
    const std::uintmax_t max = 200;
    std::filesystem::create_directories(dir.path / "data");
    const std::string history(190, 'h'); // The running copy's, close to the size.
    std::ofstream(Current()) << history << '\n';
    std::ofstream(Old()) << "older history\n";
    std::string error;
    {
        auto turnedAway = LogFile::Open(dir.path / "data", error, max);
        ASSERT_TRUE(turnedAway) << error;
        turnedAway->Write("the game is already running");
    }
    EXPECT_EQ(Lines(Current()), std::vector<std::string> { history });
    EXPECT_EQ(Lines(Old()), std::vector<std::string> { "older history" });

    // The copy that gets the lock writes what it held back, in order, after the one rotation it needed.
    auto alone = LogFile::Open(dir.path / "data", error, max);
    ASSERT_TRUE(alone) << error;
    alone->Write("Settings x.json: unknown key 'colour'");
    alone->AllowRotation();
    alone->Write("ShowGreenGlow");
    EXPECT_EQ(Lines(Old()), std::vector<std::string> { history });
    auto current = Lines(Current());
    ASSERT_EQ(current.size(), 3u);
    EXPECT_EQ(current[0].rfind("--- letterloom started ", 0), 0u) << current[0];
    EXPECT_EQ(current[1], "Settings x.json: unknown key 'colour'");
    EXPECT_EQ(current[2], "ShowGreenGlow");
}

// The renderer probe once answered with a 400 MB "name": one line must not take the file past its size.
TEST_F(LogFiles, OneHugeLineStaysWithinTheSize)
{
    std::string error;
    auto log = LogFile::Open(dir.path / "data", error);
    ASSERT_TRUE(log) << error;
    log->AllowRotation();
    int sink = Log::AddSink([file = log.get()](std::string_view line) { file->Write(line); });
    Log::Warn("Desktop: GL renderer " + std::string(2 * LogFile::DefaultMaxBytes, 'x'));
    Log::RemoveSink(sink);
    EXPECT_LE(std::filesystem::file_size(Current()), Log::MaxLineBytes + 100);
    EXPECT_NE(Lines(Current()).back().find("[line cut: "), std::string::npos);
}

TEST(LogLevels, AWarningsSinkGetsOnlyWarningsAndTheOthersGetEverything)
{
    std::vector<std::string> all, warnings;
    int a = Log::AddSink([&](std::string_view l) { all.emplace_back(l); });
    int w = Log::AddSink([&](std::string_view l) { warnings.emplace_back(l); }, Log::Level::Warn);
    Log::Info("HandleAdLoaded event received");
    Log::Warn("Settings x.json: unknown key 'colour'");
    Log::RemoveSink(a);
    Log::RemoveSink(w);
    EXPECT_EQ(all,
        (std::vector<std::string> {
            "HandleAdLoaded event received", "Settings x.json: unknown key 'colour'" }));
    EXPECT_EQ(warnings, std::vector<std::string> { "Settings x.json: unknown key 'colour'" });
}
