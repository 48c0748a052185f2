// Inspector.h — what the game shows, read from outside: the dump and where a tap would land. The
// headless driver answers `dump` and `tap` with it; the web page's test hook asks it the same.
#pragma once

#include "game/core/DumpWriter.h"
#include "game/core/Ui.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

class Engine;

// The dump's fields that belong to the backend and the game rather than the engine.
struct InspectorHooks {
    // The game's own dump sections (global, catalogue, ...).
    std::function<void(platform::DumpWriter&)> dumpGame;
    // The `app` section's android and net fields.
    std::function<bool()> isAndroid;
    std::function<std::string()> netName;
};

class Inspector {
public:
    Inspector(Engine& engine, InspectorHooks hooks);

    // The state now, and what happened since the last dump (one line of JSON); empties the journal.
    std::string Dump();
    // Where a `tap` with these words (as after the verb: "question 2", "@LoadGameScene", "NAME") would
    // touch: the shown node's rectangle in reference pixels, or none.
    std::optional<ui::Rect> Where(const std::string& target);

    // The node a `tap` command's words (the verb first) name; null (and `error` set when the words are
    // wrong) otherwise. `what` names it for messages.
    ui::Node* TapTarget(const std::vector<std::string>& words, std::string& what, std::string& error);
    // The node of `tap KIND I` (question, answer, level, game, toggle), or null.
    ui::Node* Target(const std::string& kind, int index);
    // Empty when a tap at the node's centre would reach it, else why not.
    std::string Reachable(ui::Node* node, const std::string& what);

private:
    Engine& engine;
    InspectorHooks hooks;
};

} // namespace app
