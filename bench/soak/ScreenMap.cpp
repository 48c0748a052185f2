// ScreenMap.cpp — reading the layouts for controls and covering panels, and judging what can be tapped.
#include "ScreenMap.h"

#include "Snapshot.h"
#include "game/core/Json.h"

#include <fstream>
#include <iterator>

namespace soak {

namespace {

    // The stand-ins build these above every screen; each takes every touch, and holds its own controls.
    struct Overlay {
        const char* cover;
        std::vector<std::string> controls;
    };
    // The order is from bottom to top: TopCover walks it backwards and Tappable forwards, so a new
    // overlay must be placed where it is stacked.
    const std::vector<Overlay>& Overlays()
    {
        static const std::vector<Overlay> list {
            { "shareChooser", { "copyShareTextButton", "closeShareChooserButton" } },
            { "adFullScreen", { "adCloseButton", "adPicture" } },
        };
        return list;
    }

    // Null means the name belongs to no overlay. The pointer goes into the static list, so
    // Tappable can compare it by address.
    const Overlay* OverlayHolding(const std::string& name)
    {
        for (const Overlay& o : Overlays())
            for (const auto& c : o.controls)
                if (c == name)
                    return &o;
        return nullptr;
    }

    // An image without a `raycast` field counts as taking touches; a node without an image object
    // never does.
    bool TakesTouches(json::Value node)
    {
        json::Value image = node["image"];
        return image.IsObject() && image["raycast"].AsBool().value_or(true);
    }

} // namespace

std::optional<ScreenMap> ScreenMap::Load(const std::filesystem::path& screensDir, std::string& error)
{
    ScreenMap map;
    for (const char* name : { "Splash", "MainMenu", "GamePlay" }) {
        std::ifstream in(screensDir / (std::string(name) + ".json"), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        json::Document doc = json::Document::Parse(text);
        json::Value root = doc.Root()["root"];
        if (!doc.Ok() || !root.IsObject()) {
            error = "cannot read the layout of " + std::string(name) + ": " + doc.Error();
            return std::nullopt;
        }
        Screen& screen = map.screens[name];
        struct Walker {
            Screen& screen;
            // The root is walked with -1, its children take their own index, and everything deeper
            // inherits that index. A button three levels down in the root's child 4 therefore gets
            // topIndex 4, which Tappable compares with the index of each cover.
            void Walk(json::Value node, int topIndex)
            {
                std::string nodeName(node["name"].AsString().value_or(""));
                // Names can repeat in a layout; the walk is depth first with parents before
                // children, and the first node met keeps the name.
                if (!nodeName.empty() && !screen.nodes.contains(nodeName))
                    screen.nodes[nodeName]
                        = { topIndex, std::string(node["button"]["onTap"].AsString().value_or("")) };
                json::Value children = node["children"];
                for (std::size_t i = 0; i < children.Size(); ++i)
                    Walk(children[i], topIndex < 0 ? static_cast<int>(i) : topIndex);
            }
        } walker { screen };
        walker.Walk(root, -1);
        json::Value children = root["children"];
        for (std::size_t i = 0; i < children.Size(); ++i) {
            json::Value c = children[i];
            // Only direct children of the root are considered, so the covers are stored in rising
            // index order, on the same scale as topIndex.
            if (c["anchor"].AsString().value_or("") == "stretch" && TakesTouches(c))
                screen.covers.emplace_back(
                    static_cast<int>(i), std::string(c["name"].AsString().value_or("")));
        }
    }
    return map;
}

// Null when the dump names no screen or one that Load does not read. The pointer goes into
// `screens` and lasts as long as this map.
const ScreenMap::Screen* ScreenMap::Current(const Snapshot& s) const
{
    if (!s.screen)
        return nullptr;
    auto it = screens.find(*s.screen);
    return it == screens.end() ? nullptr : &it->second;
}

std::string ScreenMap::TopCover(const Snapshot& s) const
{
    // Overlays are asked before the screen's panels because they lie above every screen; both
    // lists are read from the end, so the topmost shown one wins.
    for (auto o = Overlays().rbegin(); o != Overlays().rend(); ++o)
        if (s.Shown(o->cover))
            return o->cover;
    if (const Screen* screen = Current(s))
        for (auto c = screen->covers.rbegin(); c != screen->covers.rend(); ++c)
            if (s.Shown(c->second))
                return c->second;
    return "";
}

bool ScreenMap::Tappable(const Snapshot& s, const std::string& name) const
{
    if (!s.Shown(name))
        return false;
    const Overlay* holder = OverlayHolding(name);
    // An overlay covers the screen and every overlay made before it.
    bool above = holder == nullptr;
    // For copyShareTextButton, `above` turns true at shareChooser, so only a shown adFullScreen
    // blocks it. For adCloseButton, shareChooser is passed over while `above` is still false. A
    // control of the screen starts with `above` true and is blocked by either.
    for (const Overlay& o : Overlays()) {
        if (&o == holder) {
            above = true;
            continue;
        }
        if (above && s.Shown(o.cover))
            return false;
    }
    // The screen's panels lie below the overlays, so they cannot block an overlay's own control.
    if (holder)
        return true;
    const Screen* screen = Current(s);
    if (!screen)
        return true;
    auto it = screen->nodes.find(name);
    // A name the layout does not hold has no known place among the panels, so only the overlays
    // could have blocked it.
    if (it == screen->nodes.end())
        return true;
    for (const auto& [index, cover] : screen->covers)
        if (index > it->second.topIndex && s.Shown(cover))
            return false;
    return true;
}

// Looks only at the layout, so it answers for hidden or covered controls too.
std::string ScreenMap::OperationOf(const Snapshot& s, const std::string& name) const
{
    if (const Screen* screen = Current(s))
        if (auto it = screen->nodes.find(name); it != screen->nodes.end())
            return it->second.operation;
    return "";
}

std::vector<Control> ScreenMap::TappableControls(const Snapshot& s) const
{
    std::vector<Control> out;
    for (const Overlay& o : Overlays())
        for (const auto& c : o.controls)
            if (s.Node(c) && s.Node(c)->interactable && Tappable(s, c))
                out.push_back({ c, "" });
    if (const Screen* screen = Current(s))
        for (const auto& [name, info] : screen->nodes)
            if (!info.operation.empty() && Tappable(s, name))
                out.push_back({ name, info.operation });
    return out;
}

} // namespace soak
