// CommandLine.h — the letterloom command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir; // Empty: $XDG_DATA_HOME/letterloom, else ~/.local/share/letterloom.
    std::vector<std::string> resources; // Looked up first, in order, before the packaged assets.
    std::string settingsFile;
    std::optional<std::uint64_t> seed;
    bool offline = false;
    bool noAndroid = false;
    std::string openScreen;
    std::optional<int> openLevel;
    bool help = false;
    bool verbose = false; // Every diagnostic line on standard error, not only warnings.
};

struct ParsedOptions {
    std::optional<Options> options;
    std::string error; // Set when the command line is not valid.
};

ParsedOptions ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

// The data directory the options name, or the default one.
std::string ResolveDataDir(const Options& options);

} // namespace app
