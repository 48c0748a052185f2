// Driver.h — the headless test driver: commands on standard input, answers on standard output.
#pragma once

#include "engine/Inspector.h"
#include "game/core/DumpWriter.h"
#include "game/core/Ui.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {
class Engine;
}

namespace headless {

struct DriverCommand;

// What the driver needs of the rest of the program; the app layer fills these in.
struct DriverHooks {
    // Create the application-wide objects (once).
    std::function<void()> launch;
    // Prepare the game's statics as the main menu would before opening `screen` at `level`.
    std::function<void(const std::string& screen, std::optional<int> level)> prepareOpen;
    // `ad ...` and `analytics ...`: empty string on success, else the error message.
    std::function<std::string(const DriverCommand&)> ad;
    std::function<std::string(const DriverCommand&)> analytics;
    // `clock YYYY-MM-DDTHH:MM:SS+HH:MM`: empty string on success, else the error message.
    std::function<std::string(const std::string&)> clock;
    // After each frame the driver runs (the clock moves on by it).
    std::function<void()> frameRan;
    // `net none|carrier|wifi`.
    std::function<std::string(const std::string&)> net;
    // `screenshot FILE`: empty string on success, else the error message.
    std::function<std::string(const std::string& path)> screenshot;
    // The dump's game sections and the `app` section's android and net fields.
    app::InspectorHooks inspect;
};

class Driver {
public:
    Driver(app::Engine& engine, DriverHooks hooks);
    // Reads commands until `quit` or the end of input. Returns the process exit status.
    int Run(std::istream& in, std::ostream& out);
    // One line; answers go to `out`. Returns false when the driver should stop.
    bool Execute(const std::string& line, int lineNumber, std::ostream& out);

private:
    std::string Do(const DriverCommand& cmd, std::ostream& out);
    std::string Tap(const DriverCommand& cmd);
    std::string TapNode(ui::Node* node, const std::string& what);
    std::string Swipe(const DriverCommand& cmd);
    std::string Drag(const DriverCommand& cmd);
    std::string Type(const std::string& letters);
    // A pointer pressed at from, moved evenly and lifted at to, over ten frames.
    void Glide(ui::Vec2 from, ui::Vec2 to);
    std::string Pref(const DriverCommand& cmd, std::ostream& out);
    std::string Open(const DriverCommand& cmd);
    void Frames(long count);
    void Launch();
    bool CanRunFrames(std::string& error) const;

    app::Engine& engine;
    DriverHooks hooks;
    app::Inspector inspector;
    bool launched = false;
    bool quitting = false;
};

} // namespace headless
