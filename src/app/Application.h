// Application.h — wiring one backend to the game: services, the engine, and how the run is driven.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace app {

class Backend;

// The whole program: parses the command line, opens the stores, creates the services of the chosen
// backend, and runs the desktop loop or the headless driver. Returns the process exit status.
int RunApplication(const std::vector<std::string>& args);
// The same with a backend made by the caller (the web page's, which the command line cannot pick).
int RunApplication(const std::vector<std::string>& args, std::unique_ptr<Backend> chosen);

// Where the packaged assets are: beside the executable when installed, else the source tree.
std::string PackagedAssetsDir();

} // namespace app
