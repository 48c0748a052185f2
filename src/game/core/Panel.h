// Panel.h — binding a controller's designer nodes by name (ui::Binder), and a screen's panel declared
// in one line: its node found by name, its shown mirror flag, show/hide, the hide list of the screen's
// start and its entry in the dump.
#pragma once

#include "game/core/Behaviour.h"
#include "game/core/DumpWriter.h"
#include "game/core/Log.h"
#include "game/core/Ui.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ui {

// The one way a controller finds the nodes it is wired to, once, on load. A node the layout lacks, or
// one without the component the code needs, is logged ("<screen>: layout has no 'X'; <what stops>"),
// comes back null so only that feature is off, and is recorded in the controller's BindingRecord, which
// the layout check reads for every screen. Every name looked for is recorded too.
class Binder {
public:
    // `root` is searched (its descendants, by exact name); `place` names it in the missing line.
    Binder(platform::Behaviour& owner, ui::Node& root, std::string_view screen,
        std::string_view place = "layout")
        : Binder(owner.Bindings(), root, screen, place, &owner)
    {
    }
    // Records into `record` alone; such a binder binds no operations.
    Binder(platform::BindingRecord& record, ui::Node& root, std::string_view screen,
        std::string_view place = "layout")
        : Binder(record, root, screen, place, nullptr)
    {
    }

    // The node named `name`; with a component kind (ui::Button, ui::Label ...) it must carry one.
    template <class C = ui::Node> ui::Node* Node(std::string_view name, std::string_view whatStops)
    {
        record.nodes.emplace_back(name);
        ui::Node* n = root.Find(name);
        if (!n) {
            Problem(name,
                std::string(screen) + ": " + place + " has no '" + std::string(name) + "'; "
                    + std::string(whatStops));
            return nullptr;
        }
        if constexpr (!std::is_same_v<C, ui::Node>) {
            if (!n->Get<C>()) {
                Problem(name,
                    std::string(screen) + ": '" + std::string(name) + "' has no " + std::string(C::layoutKey)
                        + "; " + std::string(whatStops));
                return nullptr;
            }
        }
        return n;
    }

    // The label of the node named `name`, or null (logged and recorded) when there is none.
    ui::Label* Label(std::string_view name, std::string_view whatStops)
    {
        ui::Node* n = Node<ui::Label>(name, whatStops);
        return n ? n->Get<ui::Label>() : nullptr;
    }

    // An operation the layout's buttons may name, bound on the owner.
    void Operation(std::string name, platform::Behaviour::Operation op)
    {
        if (owner)
            owner->Bind(std::move(name), std::move(op));
    }

private:
    Binder(platform::BindingRecord& r, ui::Node& n, std::string_view s, std::string_view p,
        platform::Behaviour* o)
        : record(r)
        , root(n)
        , screen(s)
        , place(p)
        , owner(o)
    {
    }

    void Problem(std::string_view name, std::string line)
    {
        platform::Log::Warn(line);
        record.problems.push_back({ std::string(name), std::move(line) });
    }

    platform::BindingRecord& record;
    ui::Node& root;
    std::string screen;
    std::string place;
    platform::Behaviour* owner;
};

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

    // Finds the node by its name through the binder; a missing one is logged and recorded, and the
    // panel stays null, so only its feature is off.
    void Bind(Binder& bind) { node = bind.Node(name, stops); }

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
inline void BindPanels(const PanelList& panels, Binder& bind)
{
    for (Panel* p : panels)
        p->Bind(bind);
}

// The same for a caller without a controller: problems are logged only.
inline void BindPanels(const PanelList& panels, Node& root, std::string_view screen)
{
    platform::BindingRecord record;
    Binder bind(record, root, screen);
    BindPanels(panels, bind);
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
