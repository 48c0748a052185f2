// CommandLine.cpp — flags, their values and the usage text.
#include "app/CommandLine.h"

#include "game/core/Log.h"

#include <charconv>
#include <cstdlib>

namespace app {

// Turns the argument list into an Options value or one error line, and picks the data directory
// from those options. ParseCommandLine fills a local Options flag by flag and hands it over only
// once every check has passed, so a caller tests `options` first and reads `error` when it is
// empty. RunApplication then prints that error followed by UsageText and exits with 2.
// ResolveDataDir runs later, on options that parsed, and reads the environment only when no folder
// was named.
const char* UsageText()
{
    return "usage: letterloom [--headless] [--data-dir DIR] [--resources DIR] [--settings FILE]\n"
           "                  [--seed N] [--offline] [--no-android] [--open SCREEN [--level N]]\n"
           "  --headless        no window or sound; read driver commands from standard input\n"
           "  --data-dir DIR    where progress, settings and analytics are kept\n"
           "  --resources DIR   look packaged resources up in DIR first (may be repeated)\n"
           "  --settings FILE   settings that override the packaged and data-directory ones\n"
           "  --seed N          make every random choice repeatable\n"
           "  --offline         behave as if the network were unreachable\n"
           "  --no-android      run as on a platform without the Android runtime\n"
           "  --open SCREEN     start straight into a screen (MainMenu, GamePlay, ...); not with\n"
           "                    --headless, where the driver's open command does it\n"
           "  --level N         with --open: the level to play, one of the word list\n"
           "  --verbose         every diagnostic line on standard error, not only warnings\n"
           "                    (all of them are kept in letterloom.log in the data directory)\n";
}

// Expects the arguments without the program name, since the loop starts at index 0. The first
// mistake ends the parse. A repeated flag overwrites its earlier value, except --resources, which
// adds to the list in order. --help does not stop the loop, so a bad flag after it still gives an
// error.
ParsedOptions ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedOptions result;
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A word that starts with "--" is the next flag, never this one's value: `--open --data-dir X`
        // must not open a screen called "--data-dir" and then call X an unknown option.
        auto value = [&](std::string& out, const char* what) {
            // An empty argument counts as a missing value too. A single dash passes, so `--level
            // -3` reaches the number check.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
                result.error = "letterloom: " + a + " needs " + what;
                return false;
            }
            // Stepping `i` here consumes the value: for `--seed 5 --offline` it goes from 0 to 1,
            // and the loop's own step then lands on --offline.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--offline")
            o.offline = true;
        else if (a == "--no-android")
            o.noAndroid = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir, "a folder"))
                return result;
        } else if (a == "--resources") {
            if (!value(v, "a folder"))
                return result;
            o.resources.push_back(v);
        } else if (a == "--settings") {
            if (!value(o.settingsFile, "a file"))
                return result;
        } else if (a == "--open") {
            if (!value(o.openScreen, "a screen name"))
                return result;
        } else if (a == "--seed" || a == "--level") {
            if (!value(v, a == "--seed" ? "a whole number of 0 or more" : "a level number"))
                return result;
            long long n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character it cannot use, so `12x` parses as 12 with
            // `end` short of the text's end. Both tests are needed to refuse that as well as
            // overflow.
            bool ok = ec == std::errc() && end == v.data() + v.size();
            if (a == "--seed") {
                if (!ok || n < 0) {
                    result.error = "letterloom: --seed needs a whole number of 0 or more, not '"
                        + platform::EscapeControl(v) + "'";
                    return result;
                }
                o.seed = static_cast<std::uint64_t>(n);
            } else {
                // The bounds keep the cast to int below lossless. Whether the level exists is left
                // to CheckOpen in RunApplication.
                if (!ok || n < -1000000 || n > 1000000) {
                    result.error = "letterloom: --level needs a level number, not '"
                        + platform::EscapeControl(v) + "'";
                    return result;
                }
                o.openLevel = int(n);
            }
        } else {
            result.error = "letterloom: unknown option '" + platform::EscapeControl(a) + "' (see --help)";
            return result;
        }
    }
    // Checked after the loop so that the two flags may come in either order. `openLevel` is an
    // optional, so `--level 0` counts as given.
    if (o.openLevel && o.openScreen.empty()) {
        result.error = "letterloom: --level goes with --open SCREEN";
        return result;
    }
    // The driver's own commands start the headless game; an --open there would be silently dropped.
    if (o.headless && !o.openScreen.empty()) {
        result.error = "letterloom: --open is for the window; with --headless, send the driver's "
                       "'open SCREEN [level N]' command";
        return result;
    }
    result.options = std::move(o);
    return result;
}

// An environment variable that is set but empty is treated as unset. With HOME=/home/ann and no
// XDG_DATA_HOME the result is /home/ann/.local/share/letterloom; with neither, it is a folder
// relative to the working directory.
std::string ResolveDataDir(const Options& options)
{
    if (!options.dataDir.empty())
        return options.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/letterloom";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/letterloom";
    return ".letterloom";
}

} // namespace app
