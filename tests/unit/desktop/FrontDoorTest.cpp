// FrontDoorTest.cpp — a second copy knocks and the running one comes forward; the refused copy's words.
#include "backends/desktop/FrontDoor.h"

#include "app/Application.h"
#include "backends/store/StoreLock.h"
#include "engine/Backend.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace desktop;

namespace {

namespace fs = std::filesystem;

// The process id keeps test programs running at the same time out of each other's folders. Within
// one process the same name gives the same folder, and nothing here removes it afterwards.
fs::path Folder(const std::string& name)
{
    fs::path dir = fs::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

TEST(FrontDoor, ASecondCopyOnTheSameFolderBringsTheRunningOneForward)
{
    // Work left over from an earlier test would otherwise run in the first RunPostedWork below.
    platform::DiscardPostedWork();
    const fs::path dir = Folder("front-door"), other = Folder("front-door-other");
    int knocks = 0;
    {
        // The block sets the door's lifetime: it must be destroyed before the knock that expects
        // no answer. The callback counts into a local of the test, so that local is declared
        // outside the block.
        FrontDoor door(nullptr, dir.string(), [&] { ++knocks; });
        ASSERT_TRUE(door.IsOpen());
        EXPECT_FALSE(KnockOnRunningCopy(other.string(), 200)) << "a copy on another folder finds no door";
        // The added "." makes a different string for the same folder, so a door matched by the raw
        // text of the path would fail here.
        EXPECT_TRUE(KnockOnRunningCopy((dir / ".").string())) << "the same folder, spelt otherwise";
        EXPECT_EQ(knocks, 0) << "the knock waits for the main thread";
        platform::RunPostedWork();
        EXPECT_EQ(knocks, 1);
        EXPECT_TRUE(KnockOnRunningCopy(dir.string())) << "every later launch knocks too";
        platform::RunPostedWork();
        EXPECT_EQ(knocks, 2);
        // Opened while the first door still stands, since its closing would free the folder.
        FrontDoor second(nullptr, dir.string(), {});
        EXPECT_FALSE(second.IsOpen()) << "one door per folder";
    }
    EXPECT_FALSE(KnockOnRunningCopy(dir.string(), 200)) << "the door closes with the window";
    // Runs whatever a knock on the closed door might have posted, so that the unchanged count
    // means something.
    platform::RunPostedWork();
    EXPECT_EQ(knocks, 2);
}

// Records what a backend is asked to show; nothing else is reached before a refused copy ends.
class ShownMessages final : public app::Backend {
public:
    // Keeps a reference, because RunApplication takes ownership of the backend and the test reads
    // the messages after it returns. The vector must outlive the backend.
    explicit ShownMessages(std::vector<std::string>& shown)
        : shown(shown)
    {
    }
    void Prepare() override { }
    app::BackendServices CreateServices(const app::ServiceOptions&, app::Engine&) override { return {}; }
    void DestroyServices() override { }
    int Run(app::Engine&, const app::GameEntry&, const app::StartScreen&) override { return 0; }
    bool SaveScreenshot(app::Engine&, const std::string&) override { return false; }
    void ShowStartError(const std::string& title, const std::string& text) override
    {
        shown.push_back(title + ": " + text);
    }

private:
    std::vector<std::string>& shown;
};

TEST(FrontDoor, ARefusedCopySaysSoInThePlayersWordsAndLogsTheFolder)
{
    const fs::path dir = Folder("second-copy");
    // The test plays the first copy by holding the store lock itself. The result must stay in
    // scope until RunApplication returns, or the second copy could get the folder.
    auto running = platform::StoreLock::Acquire(dir);
    ASSERT_EQ(running.status, platform::StoreLock::Status::Held) << running.error;
    std::vector<std::string> shown, log;
    // Each line is copied into a string, as a view need not outlast the call. The sink refers to
    // the local log, so it has to be gone before the test ends.
    int sink = platform::Log::AddSink([&](std::string_view line) { log.emplace_back(line); });
    int status = app::RunApplication(
        { "--headless", "--data-dir", dir.string() }, std::make_unique<ShownMessages>(shown));
    platform::Log::RemoveAllSinks(); // The refused copy ends before it removes its own.
    (void)sink;
    EXPECT_EQ(status, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Letterloom is already open"), std::string::npos) << shown[0];
    // The same path is looked for twice: it must be absent from the message here and present in
    // some log line below.
    EXPECT_EQ(shown[0].find(dir.string()), std::string::npos)
        << "no folder in the player's message: " << shown[0];
    bool logged = false;
    for (const auto& line : log)
        logged = logged || line.find(dir.string()) != std::string::npos;
    EXPECT_TRUE(logged) << "the log names the folder";
}

} // namespace
