// CrashDurabilityTest.cpp — a few SIGKILLs of the headless game at seeded moments while it plays: after
// each, the store opens cleanly and holds every word and unlock the game reported. The long run is the
// durability bench (bench/run).
#include "../../../bench/harness/CrashDurability.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Scratch {
public:
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "letterloom-crash-XXXXXX").string();
        root = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

TEST(CrashDurability, KilledGamesKeepEveryReportedWordAndUnlock)
{
    Scratch scratch;
    ASSERT_FALSE(scratch.root.empty());
    bench::durability::Options options;
    options.binary = LETTERLOOM_BINARY;
    options.dataDir = scratch.root / "data";
    options.logDir = scratch.root / "logs";
    options.runs = 5;
    options.seed = 20261223; // Fixed kill moments; what must survive is only what was reported before each.
    options.maxWordsPerRun = 4;
    std::string trail;
    options.report = [&trail](const std::string& line) { trail += line + "\n"; };

    bench::durability::Summary summary = bench::durability::Run(options);

    EXPECT_TRUE(summary.failures.empty()) << trail;
    EXPECT_EQ(summary.runs, options.runs) << trail;
    EXPECT_GT(summary.wordsReported, 0) << "the runs must have saved something to lose\n" << trail;
}

} // namespace
