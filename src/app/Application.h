// Application.h — wiring one backend to the game: services, the engine, and how the run is driven.
#pragma once

#include <string>
#include <vector>

namespace app {

// The whole program: parses the command line, opens the stores, creates the services of the chosen
// backend, and runs the desktop loop or the headless driver. Returns the process exit status.
int RunApplication(const std::vector<std::string>& args);

// Where the packaged assets are: beside the executable when installed, else the source tree.
std::string PackagedAssetsDir();

} // namespace app
