// Game.cpp — the game's side of the wiring: controller types, launch, direct opening, dump sections.
#include "app/Game.h"

#include "app/Engine.h"
#include "platform/DumpWriter.h"

namespace app {

void RegisterGameBehaviours() { }

void LaunchGame(Engine& /*engine*/) { }

void PrepareOpen(const std::string& /*screen*/, std::optional<int> /*level*/) { }

void DumpGame(platform::DumpWriter& /*out*/) { }

} // namespace app
