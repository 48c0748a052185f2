// LayoutLoader.h — building a screen's node tree from its layout file (screens/<Name>.json).
#pragma once

#include "game/core/Ui.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Reads screens/<name>.json from the resource store and builds the tree. Problems (unknown keys, bad
// values) are logged with the screen and node path, and the node keeps its defaults; a missing or
// unreadable file gives null.
std::unique_ptr<ui::Node> LoadScreenLayout(std::string_view name);

// True when `name` is a plain screen name (letters, digits, "_" and "-") with a layout file in the
// resource store: the screens that can be opened by name from outside the game.
bool ScreenExists(std::string_view name);

// The same from layout text; `source` names it in log lines. `problems` (if given) collects the
// messages as well, for the layout check.
std::unique_ptr<ui::Node> BuildLayout(std::string_view text, std::string_view source,
    std::vector<std::string>* problems = nullptr);

} // namespace app
