// Driver.h — the headless test driver: commands on standard input, answers on standard output.
#pragma once

#include "platform/DumpWriter.h"
#include "platform/Ui.h"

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
    // The game's own dump sections (global, catalogue, ...).
    std::function<void(platform::DumpWriter&)> dumpGame;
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
    // The `app` section's android and net fields.
    std::function<bool()> isAndroid;
    std::function<std::string()> netName;
};

class Driver {
public:
    Driver(app::Engine& engine, DriverHooks hooks);
    // Reads commands until `quit` or the end of input. Returns the process exit status.
    int Run(std::istream& in, std::ostream& out);
    // One line; answers go to `out`. Returns false when the driver should stop.
    bool Execute(const std::string& line, int lineNumber, std::ostream& out);
    // The `dump` command's answer: the state now, and what happened since the last dump (one line of
    // JSON). The web page's test hook asks for it too.
    std::string Dump();
    // Where a `tap` with these words (as after the verb: "question 2", "@LoadGameScene", "NAME") would
    // touch: the shown node's rectangle in reference pixels, or none. The web page's test hook asks.
    std::optional<ui::Rect> Where(const std::string& target);

private:
    std::string Do(const DriverCommand& cmd, std::ostream& out);
    std::string Tap(const DriverCommand& cmd);
    // The node a `tap` command's words name; null (and `error` set when the words are wrong) otherwise.
    ui::Node* TapTarget(const std::vector<std::string>& words, std::string& what, std::string& error);
    std::string TapNode(ui::Node* node, const std::string& what);
    std::string Swipe(const DriverCommand& cmd);
    std::string Drag(const DriverCommand& cmd);
    std::string Type(const std::string& letters);
    // A pointer pressed at from, moved evenly and lifted at to, over ten frames.
    void Glide(ui::Vec2 from, ui::Vec2 to);
    // The node of `tap KIND I` (question, answer, level, game, toggle), or null.
    ui::Node* Target(const std::string& kind, int index);
    // Empty when a tap at the node's centre would reach it, else why not.
    std::string Reachable(ui::Node* node, const std::string& what);
    std::string Pref(const DriverCommand& cmd, std::ostream& out);
    std::string Open(const DriverCommand& cmd);
    void Frames(long count);
    void Launch();
    bool CanRunFrames(std::string& error) const;

    app::Engine& engine;
    DriverHooks hooks;
    bool launched = false;
    bool quitting = false;
};

} // namespace headless
