// Application.cpp — start-up: options, logs, seed, resources, settings, stores, services, backend.
#include "app/Application.h"

#include "app/CommandLine.h"
#include "app/DevScreen.h"
#include "app/Game.h"
#include "app/SettingsReader.h"
#include "backends/desktop/DesktopBackend.h"
#include "backends/desktop/RendererChoice.h"
#include "engine/Engine.h"
#include "game/core/FileResourceStore.h"
#include "game/core/GameTime.h"
#include "game/core/Input.h"
#include "game/core/Log.h"
#include "game/core/LogFile.h"
#include "game/core/MainThread.h"
#include "game/core/Random.h"
#include "game/core/Settings.h"
#ifndef __EMSCRIPTEN__
#include "backends/headless/HeadlessBackend.h" // The page never runs the driver, nor links it.
#endif
#include "backends/store/MemoryPreferenceStore.h"
#include "backends/store/SaveProblemNotice.h"
#include "backends/store/SqlitePreferenceStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace app {

namespace {
    namespace fs = std::filesystem;

    std::string ExecutableDir()
    {
        std::error_code ec;
        auto p = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : p.parent_path().string();
    }
}

std::string PackagedAssetsDir()
{
    // An installed game keeps its assets beside the executable; a build runs from the source tree.
    std::error_code ec;
    std::string exe = ExecutableDir();
    if (!exe.empty() && fs::is_regular_file(fs::path(exe) / "assets" / "settings.json", ec))
        return (fs::path(exe) / "assets").string();
    return LETTERLOOM_ASSETS_DIR;
}

int RunApplication(const std::vector<std::string>& args) { return RunApplication(args, nullptr); }

int RunApplication(const std::vector<std::string>& args, std::unique_ptr<Backend> chosen)
{
    // The window's renderer choice asks a child of its own what GL would be, so that the GL stack it
    // loads stays out of the game's memory (backends/desktop/RendererChoice.h).
    if (args.size() == 1 && args[0] == "--probe-renderer")
        desktop::PrintGlRenderer();
    auto parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), UsageText());
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    // The one place the two backends are told apart; everything below talks to the backend object.
    std::unique_ptr<Backend> backend = std::move(chosen);
#ifndef __EMSCRIPTEN__
    if (!backend && options.headless)
        backend = std::make_unique<headless::HeadlessBackend>();
#endif
    if (!backend)
        backend = std::make_unique<desktop::DesktopBackend>();

    // The log. Headless, every line goes to standard error and the dump, where tests and benchmarks
    // read them. In a window the player's terminal gets warnings only (every line with --verbose).
    // Either way every line is kept in the data directory's log file.
    platform::Log::AddSink(
        [](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        },
        options.headless || options.verbose ? platform::Log::Level::Info : platform::Log::Level::Warn);
    backend->Prepare();
    std::string dataDir = ResolveDataDir(options);
    std::string logError;
    std::unique_ptr<platform::LogFile> logFile = platform::LogFile::Open(dataDir, logError);
    // Removed on every way out of this function: the sink must not outlive the file it writes.
    struct SinkGuard {
        int id = 0;
        ~SinkGuard()
        {
            if (id)
                platform::Log::RemoveSink(id);
        }
    } logFileSink;
    if (logFile)
        logFileSink.id
            = platform::Log::AddSink([file = logFile.get()](std::string_view line) { file->Write(line); });
    else
        platform::Log::Warn("Log: cannot open " + logError + "; the game goes on without a log file");
    if (options.seed)
        platform::SeedSource::UseFixedSeed(*options.seed);
    platform::ResetSharedRandom();
    platform::GameTime::Reset();
    platform::Input::Reset();

    std::vector<fs::path> roots;
    for (auto& r : options.resources)
        roots.emplace_back(r);
    roots.emplace_back(PackagedAssetsDir());
    platform::FileResourceStore resources(roots);

    platform::Settings settings;
    if (auto defaults = resources.GetText("settings.json"))
        ApplySettings(settings, *defaults, "settings.json (packaged)");
    else
        platform::Log::Warn("Settings: the packaged settings.json is missing; built-in defaults are used");
    ApplySettingsFile(settings, (fs::path(dataDir) / "settings.json").string(), true);
    if (!options.settingsFile.empty())
        ApplySettingsFile(settings, options.settingsFile, false);

    std::unique_ptr<platform::PreferenceStore> prefs;
    auto opened = platform::SqlitePreferenceStore::Open(dataDir);
    // A store comes with the data directory's lock: this is the only running copy, and only it may
    // rotate the log file (a second copy turned away would throw the running one's history out).
    if (logFile && opened.store)
        logFile->AllowRotation();
    switch (opened.status) {
    case platform::SqlitePreferenceStore::OpenStatus::Ok:
        prefs = std::move(opened.store);
        break;
    case platform::SqlitePreferenceStore::OpenStatus::Busy: {
        std::string line
            = "the game is already running with the progress in " + dataDir + "; close the other copy first.";
        std::fprintf(stderr, "letterloom: %s\n", line.c_str());
        if (!opened.message.empty())
            std::fprintf(stderr, "letterloom: %s\n", opened.message.c_str());
        platform::Log::Info("Preferences: " + line); // The folder is named in the log, not to the player.
        backend->ShowAlreadyRunning(dataDir);
        return 1;
    }
    case platform::SqlitePreferenceStore::OpenStatus::InUse:
        // Not a second copy of the game (that one is kept out by the lock on the data directory): the
        // game plays on and the notice says that another program is using the save file.
        platform::Log::Warn("Preferences: " + opened.message + "; progress is saved once it lets go");
        prefs = std::move(opened.store);
        break;
    case platform::SqlitePreferenceStore::OpenStatus::DiskFull:
        // The notice asks the player to free space; the store saves what waits once there is room.
        platform::Log::Warn("Preferences: " + opened.message);
        prefs = std::move(opened.store);
        break;
    case platform::SqlitePreferenceStore::OpenStatus::ReadOnly:
        // The player's progress is shown and play goes on; the notice says that nothing is being kept.
        platform::Log::Warn("Preferences: " + opened.message);
        platform::Log::Warn(opened.store->Keys().empty()
                ? "Preferences: running without a saved store; progress made now will not be kept"
                : "Preferences: showing the saved progress read-only; progress made now will not be kept");
        prefs = std::move(opened.store);
        break;
    case platform::SqlitePreferenceStore::OpenStatus::Unavailable:
        platform::Log::Warn(opened.message);
        platform::Log::Warn("Preferences: running without a saved store; progress made now will not be kept");
        prefs = std::make_unique<platform::MemoryPreferenceStore>(platform::SaveProblem::CannotOpen);
        break;
    }

    Engine engine;
    SetTheEngine(&engine);
    ServiceOptions serviceOptions;
    serviceOptions.dataDir = dataDir;
    serviceOptions.offline = options.offline;
    serviceOptions.android = !options.noAndroid;
    BackendServices game = backend->CreateServices(serviceOptions, engine);
    engine.AddAppObject(std::make_unique<platform::SaveProblemNotice>());

    platform::Services services;
    services.prefs = prefs.get();
    services.resources = &resources;
    services.audio = game.audio;
    services.network = game.network;
    services.ads = game.ads;
    services.analytics = game.analytics;
    services.android = game.android;
    services.system = game.system;
    services.clock = game.clock;
    services.screens = &engine;
    services.settings = &settings;
    platform::Install(services);

    RegisterDevScreen();
    RegisterGameBehaviours();

    int status = 0;
    // An unknown screen would open as a black window and a level outside the list as an empty board.
    std::string refused
        = options.openScreen.empty() ? std::string() : CheckOpen(options.openScreen, options.openLevel);
    if (!refused.empty()) {
        std::fprintf(stderr, "letterloom: %s\n", refused.c_str());
        status = 2;
    } else
        status = backend->Run(
            engine, MakeGameEntry(engine), StartScreen { options.openScreen, options.openLevel });
    engine.Shutdown();
    if (prefs)
        prefs->Save();
    platform::DiscardPostedWork();
    // Closing an open sound device only waits out SDL's own sleeps (0.05 to 0.15 s after a Quit that
    // should be instant); the system closes it with the process instead.
    const bool endAtOnce = backend->LeaveSoundDeviceToProcessEnd();
    backend->DestroyServices();
    platform::Install({});
    // The store's last write of what is still waiting, while its log line can still be read.
    prefs.reset();
    platform::Log::RemoveAllSinks();
    if (endAtOnce) {
        // Nothing is left to write but what stdio holds: no exit handler may run beside SDL's mixing
        // thread, which still runs.
        logFile.reset();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace app
