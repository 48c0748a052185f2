// Panel.h — a screen's panel declared in one line: its node found by name, its shown mirror flag,
// show/hide, the hide list of the screen's start and its entry in the dump.
#pragma once

#include "platform/DumpWriter.h"
#include "platform/Log.h"
#include "platform/Ui.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Panel;
using PanelList = std::vector<Panel*>;

// A controller field. It adds itself to the controller's PanelList (declared before the panels), so the
// controller binds, hides and dumps every panel through the list; the list keeps declaration order.
// Reads like the node pointer it wraps (`if (WellDonePanel)`, `WellDonePanel->SetActive(true)`).
// Never copied or moved: the list points at it.
struct PanelOptions {
    const char* mirror = nullptr; // Dump key of the shown flag ("isWellDonePanelActive"); none when null.
    bool hiddenAtStart = true; // The screen's start hides it and clears the flag.
};

class Panel {
public:
    Panel(PanelList& list, const char* nodeName, const char* whatStops, PanelOptions o = {})
        : options(o)
        , name(nodeName)
        , stops(whatStops)
    {
        list.push_back(this);
    }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    operator Node*() const { return node; }
    Node* operator->() const { return node; }

    // Shows or hides the node (when the layout has it) and sets the flag to match.
    void Show() { Set(true); }
    void Hide() { Set(false); }
    void Set(bool shown)
    {
        if (node)
            node->SetActive(shown);
        isActive = shown;
    }

    const char* Name() const { return name; }

    // Finds the node by its name under `root`; a missing one is logged ("<screen>: layout has no
    // 'X'; <what stops>") and the panel stays null, so only its feature is off.
    void Bind(Node& root, std::string_view screen)
    {
        node = root.Find(name);
        if (!node)
            platform::Log::Warn(std::string(screen) + ": layout has no '" + name + "'; " + stops);
    }

    // The mirror flag of the code that shows the panel: what the game believes is up. Kept apart from
    // the node's own state on purpose: some flows hide the node and keep the flag (a prompt over it).
    bool isActive = false;
    const PanelOptions options;

private:
    const char* name;
    const char* stops;
    Node* node = nullptr;
};

// The list's operations, in declaration order.
inline void BindPanels(const PanelList& panels, Node& root, std::string_view screen)
{
    for (Panel* p : panels)
        p->Bind(root, screen);
}

inline void HidePanelsAtStart(const PanelList& panels)
{
    for (Panel* p : panels)
        if (p->options.hiddenAtStart)
            p->Hide();
}

// One dump field per panel with a mirror flag, named by the flag.
inline void DumpPanelFlags(const PanelList& panels, platform::DumpWriter& out)
{
    for (const Panel* p : panels)
        if (p->options.mirror)
            out.Field(p->options.mirror, p->isActive);
}

} // namespace ui
