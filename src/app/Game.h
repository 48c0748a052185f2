// Game.h — what the app layer wires: the game's controllers, its services, and the two ways to run.
#pragma once

#include "app/CommandLine.h"
#include "platform/headless/Driver.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Audio;
class Network;
class AdService;
class AnalyticsService;
class AndroidBridge;
class System;
struct Settings;
}

namespace app {

class Engine;

// The services of the chosen backend other than the stores; each pointer stays valid until
// DestroyGameServices. `owned` keeps the objects the engine does not own.
struct GameServices {
    bool headless = false;
    platform::Audio* audio = nullptr;
    platform::Network* network = nullptr;
    platform::AdService* ads = nullptr;
    platform::AnalyticsService* analytics = nullptr;
    platform::AndroidBridge* android = nullptr;
    platform::System* system = nullptr;
    struct Owned;
    std::unique_ptr<Owned> owned;

    GameServices();
    ~GameServices();
    GameServices(GameServices&&) noexcept;
    GameServices& operator=(GameServices&&) noexcept;
};

// The services of the chosen backend. The ad network and the Android runtime are application-wide
// objects (they run every frame), added to the engine here.
GameServices CreateGameServices(
    const Options& options, const platform::Settings& settings, const std::string& dataDir, Engine& engine);
void DestroyGameServices(GameServices& services);
// Before DestroyGameServices at the end of the process: the desktop's open sound device is left for the
// system to close (SdlAudio::LeaveDeviceToProcessEnd). True when it was; the process must then end with
// std::_Exit after the services are destroyed.
bool LeaveSoundDeviceToProcessEnd(GameServices& services);

// Registers every controller type the shipped layouts name.
void RegisterGameBehaviours();
// Creates the game's application-wide objects (once, at launch).
void LaunchGame(Engine& engine);
// Why `--open SCREEN [--level N]` cannot be done (an unknown screen, or a level the word list does not
// have), or empty when it can. Reads the word list; call once the resources are installed.
std::string CheckOpen(const std::string& screen, std::optional<int> level);
// Prepares the game's statics as the main menu does before a screen is opened directly.
void PrepareOpen(const std::string& screen, std::optional<int> level);
// The game's own sections of the driver's dump.
void DumpGame(platform::DumpWriter& out);

headless::DriverHooks MakeDriverHooks(GameServices& services, Engine& engine);
int RunDesktopGame(GameServices& services, Engine& engine, const Options& options);

} // namespace app
