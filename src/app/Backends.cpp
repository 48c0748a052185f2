// Backends.cpp — the services of each backend, the driver's hooks, and the desktop run.
#include "app/AppSystem.h"
#include "app/Engine.h"
#include "app/Game.h"
#include "platform/Journal.h"
#include "platform/Log.h"
#include "platform/headless/DriverCommand.h"

#include <cstdio>

namespace app {

struct GameServices::Owned {
};

GameServices::GameServices() = default;
GameServices::~GameServices() = default;
GameServices::GameServices(GameServices&&) noexcept = default;
GameServices& GameServices::operator=(GameServices&&) noexcept = default;

GameServices CreateGameServices(const Options& options, const platform::Settings& /*settings*/,
    const std::string& /*dataDir*/, Engine& /*engine*/, AppSystem& system)
{
    GameServices s;
    s.headless = options.headless;
    s.owned = std::make_unique<GameServices::Owned>();
    if (options.headless)
        system.openLink = [](const std::string& url) { platform::TheJournal().links.push_back(url); };
    return s;
}

void DestroyGameServices(GameServices& services) { services.owned.reset(); }

headless::DriverHooks MakeDriverHooks(GameServices& /*services*/, Engine& engine)
{
    headless::DriverHooks hooks;
    hooks.launch = [&engine] { LaunchGame(engine); };
    hooks.prepareOpen = [](const std::string& screen, std::optional<int> level) { PrepareOpen(screen, level); };
    hooks.dumpGame = [](platform::DumpWriter& out) { DumpGame(out); };
    return hooks;
}

int RunDesktopGame(GameServices& /*services*/, Engine& /*engine*/, const Options& /*options*/)
{
    std::fprintf(stderr, "letterloom: FIXME: the desktop window is not wired yet; use --headless\n");
    return 1;
}

} // namespace app
