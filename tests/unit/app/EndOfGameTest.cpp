// EndOfGameTest.cpp — the end of the windowed game: the store's last write lands and is logged while the
// sound device is left open, and the services end after the engine without touching what ended with it.
#include "../../../bench/common/ChildProcess.h"
#include "backends/standins/HostSystem.h"
#include "backends/standins/StandInServices.h"
#include "backends/store/SqlitePreferenceStore.h"
#include "engine/Backend.h"
#include "engine/Engine.h"
#include "game/core/Log.h"
#include "game/core/Settings.h"
#include "game/core/System.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

struct Folder {
    fs::path path = fs::temp_directory_path() / ("ll-end-" + std::to_string(::getpid()));
    Folder()
    {
        fs::remove_all(path);
        fs::create_directories(path / "data");
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path Data() const { return path / "data"; }
    fs::path Log() const { return Data() / "letterloom.log"; }
};

// The desktop game on SDL's dummy drivers: a window and a sound device that show and play nothing, so
// the end runs as it does for a player with sound.
bench::ChildProcess::Options WindowedGame(const Folder& folder)
{
    bench::ChildProcess::Options options;
    options.binary = LETTERLOOM_BINARY;
    options.args = { "--data-dir", folder.Data().string(), "--open", "MainMenu", "--offline" };
    options.env = { "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy" };
    options.logFile = folder.path / "stderr";
    return options;
}

bool WaitForLine(const fs::path& log, const std::string& part, std::chrono::seconds limit)
{
    for (auto until = Clock::now() + limit; Clock::now() < until;) {
        if (ReadFile(log).find(part) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The main menu's first writes wait behind another program's write lock. The player closes the window;
// the program lets go while the game makes its last try, which must land, be logged in the game's log
// file, and end the game with status 0 although its sound device is left to the system.
TEST(EndOfGame, TheLastWriteLandsAndIsLoggedWhenTheSoundDeviceIsLeftOpen)
{
    Folder folder;
    {
        auto created = platform::SqlitePreferenceStore::Open(folder.Data());
        ASSERT_TRUE(created.store) << created.message;
        created.store->SetInt("Seed", 1);
        created.store->Save();
    }
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open((folder.Data() / "prefs.sqlite").c_str(), &tool), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(tool, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    bench::ChildProcess game(WindowedGame(folder));
    ASSERT_TRUE(game.Running());
    bool waiting
        = WaitForLine(folder.Log(), "another program is using the save file", std::chrono::seconds(30));
    game.Signal(SIGTERM); // As the window's close button: the frame loop ends.
    // Well inside the last try's wait of 2 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sqlite3_exec(tool, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(tool);
    const int status = game.Finish();

    ASSERT_TRUE(waiting) << ReadFile(folder.path / "stderr");
    EXPECT_EQ(status, 0) << ReadFile(folder.path / "stderr");
    const std::string log = ReadFile(folder.Log());
    EXPECT_NE(log.find(" change(s) that were waiting in "), std::string::npos) << log;
    EXPECT_EQ(ReadFile(folder.path / "stderr").find("runtime error"), std::string::npos);
    auto reopened = platform::SqlitePreferenceStore::Open(folder.Data());
    ASSERT_TRUE(reopened.store) << reopened.message;
    EXPECT_EQ(reopened.store->GetInt("NextLevel"), 1);
    EXPECT_EQ(reopened.store->GetInt("PlayCount"), 0);
    EXPECT_EQ(reopened.store->GetInt("Sound"), 1);
}

// A link opener that fails only after the engine (and the Android runtime that shows such failures) has
// ended is reaped as the services end: it is logged, and nothing that ended is touched.
TEST(EndOfGame, AnOpenerFailingAfterTheEngineEndedIsOnlyLogged)
{
    Folder folder;
    fs::create_directories(folder.path / "bin");
    std::ofstream(folder.path / "bin" / "xdg-open") << "#!/bin/sh\nexit 4\n";
    fs::permissions(folder.path / "bin" / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((folder.path / "bin").string() + ":" + path).c_str(), 1);
    std::vector<std::string> log;
    int sink = platform::Log::AddSink([&log](std::string_view line) { log.emplace_back(line); });
    {
        app::Engine engine;
        app::ServiceOptions options; // The desktop's stand-ins: links are opened, not recorded.
        options.dataDir = folder.Data().string();
        auto standIns
            = std::make_unique<platform::StandInServices>(options, platform::LinkOpener::Mode::Open, engine);
        standIns->System().OpenUrl("https://example.org/rate");
        engine.Shutdown();
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // The opener ends meanwhile.
        standIns.reset();
    }
    platform::Log::RemoveSink(sink);
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_NE(std::find(log.begin(), log.end(),
                  "Links: cannot open https://example.org/rate (xdg-open ended with status 4)"),
        log.end());
}

} // namespace
