// Backend.h — what a backend is: the platform services it creates, the loop it runs, its screenshots.
#pragma once

#include "game/core/BackendServices.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {
class DumpWriter;
}

namespace app {

class Engine;

// The services and the options are plain data the stand-ins fill in and read too.
using BackendServices = platform::BackendServices;
using ServiceOptions = platform::ServiceOptions;

// What a backend's loop needs of the game; the app layer fills it in.
struct GameEntry {
    // Creates the game's application-wide objects (once).
    std::function<void()> launch;
    // Prepares the game's statics as the main menu would before `screen` is opened at `level`.
    std::function<void(const std::string& screen, std::optional<int> level)> prepareOpen;
    // The game's own sections of the driver's dump (global, catalogue).
    std::function<void(platform::DumpWriter&)> dumpGame;
};

// The screen a run opens first: Splash, or the one `--open SCREEN [--level N]` names.
struct StartScreen {
    std::string screen;
    std::optional<int> level;
};

// How a window or a page begins: the game's objects, then the screen asked for (prepared as the main
// menu would), or the splash screen.
void LaunchAndOpen(Engine& engine, const GameEntry& game, const StartScreen& start);

// One way to run the game: desktop (a window, SDL), web (a browser page) or headless (the test
// driver). The app layer picks one at start-up and calls, in this order: Prepare, CreateServices,
// Run, then (after the engine has shut down and the stores are saved) DestroyServices. The engine and
// the game never see which backend they run on.
class Backend {
public:
    virtual ~Backend() = default;

    // Before the log file, the settings and the stores open, so that their lines already reach where
    // this backend shows them.
    virtual void Prepare() = 0;
    // Creates the services, and adds those that run every frame to the engine as application-wide
    // objects (the ad network, the Android runtime).
    virtual BackendServices CreateServices(const ServiceOptions& options, Engine& engine) = 0;
    virtual void DestroyServices() = 0;
    // Before DestroyServices at the end of the process: an open sound device may be left for the system
    // to close, since closing it only waits out the sound library's own sleeps. True when it was; the
    // process must then end with std::_Exit once the stores and the log are closed.
    virtual bool LeaveSoundDeviceToProcessEnd() { return false; }

    // Runs the game until it ends and returns the process exit status. The desktop opens `start` at
    // once; the headless driver waits for its `start` or `open` command.
    virtual int Run(Engine& engine, const GameEntry& game, const StartScreen& start) = 0;

    // Draws the current frame at the reference size and writes it to a PNG; false (one log line) when
    // it cannot.
    virtual bool SaveScreenshot(Engine& engine, const std::string& pngPath) = 0;

    // A problem that stops the game before it starts, shown to the player where that is possible. The
    // caller has already written it to standard error.
    virtual void ShowStartError(const std::string& title, const std::string& text) = 0;

    // A second copy of the game, refused because the copy running on `dataDir` holds its store. Tells
    // the player in their words, with no folder in it (the log has that); the desktop brings the
    // running copy to the front with the message, and shows a message box only when that copy does not
    // answer.
    virtual void ShowAlreadyRunning(const std::string& dataDir)
    {
        (void)dataDir;
        ShowStartError("Letterloom", "Letterloom is already open.\n\nSwitch to its window to play on.");
    }
};

} // namespace app
