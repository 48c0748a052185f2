// ScreenMap.h — what the layout files say about each screen's controls: the operation each button calls,
// and which full-screen panels lie over which controls, so the bot knows what a player could tap.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace soak {

struct Snapshot;

struct Control {
    std::string name; // The node name the driver taps.
    std::string operation; // What its button calls ("" for the stand-ins' own controls).
};

class ScreenMap {
public:
    // Reads assets/screens/<Name>.json for the screens the bot plays; none when one cannot be read.
    static std::optional<ScreenMap> Load(const std::filesystem::path& screensDir, std::string& error);

    // The controls a player could tap now: shown, and under no shown full-screen panel or overlay.
    std::vector<Control> TappableControls(const Snapshot& s) const;
    // Whether `name` is shown and not under a shown panel or overlay (the driver must accept a tap).
    bool Tappable(const Snapshot& s, const std::string& name) const;
    // The operation the named control's button calls on the current screen, or "".
    std::string OperationOf(const Snapshot& s, const std::string& name) const;
    // The shown full-screen panel or overlay on top, or "" when none.
    std::string TopCover(const Snapshot& s) const;

private:
    struct NodeInfo {
        int topIndex = -1; // Index of the screen root's child that holds it; -1 for the root.
        std::string operation;
    };
    struct Screen {
        std::map<std::string, NodeInfo> nodes; // The first node of each name, in tree order.
        std::vector<std::pair<int, std::string>> covers; // Full-screen touch-taking panels, in order.
    };
    const Screen* Current(const Snapshot& s) const;
    std::map<std::string, Screen> screens;
};

} // namespace soak
