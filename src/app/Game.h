// Game.h — what the app layer wires: the game's controllers, launch, direct opening and dump sections.
#pragma once

#include "app/CommandLine.h"
#include "engine/Backend.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

class Engine;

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

// The game as a backend's loop reaches it: launch, direct opening and the dump sections above.
GameEntry MakeGameEntry(Engine& engine);

} // namespace app
