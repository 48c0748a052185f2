// PaginationToggle.cpp — a page toggle's taps and its on / off state.
#include "game/play/PaginationToggle.h"

#include "game/core/Log.h"
#include "game/core/Ui.h"

#include <memory>

// Turns taps on the button into OnToggleTapped and keeps the on state in the node's toggle
// control. A tap changes no state here; whoever listens has to call SwitchOn. Without a toggle
// control IsOn reads false and SwitchOn does nothing, though taps are still raised.
PaginationToggle* PaginationToggle::Attach(ui::Node& toggleNode)
{
    auto* toggle
        = static_cast<PaginationToggle*>(toggleNode.AddBehaviour(std::make_unique<PaginationToggle>()));
    if (toggleNode.button)
        toggleNode.button->onClick.Subscribe([toggle](ui::Node*) { toggle->Tapped(); });
    else
        platform::Log::Warn("GamePlay: the page toggle template has no button; its toggles take no taps");
    if (!toggleNode.toggle)
        platform::Log::Warn("GamePlay: the page toggle template has no toggle; the page row shows no state");
    return toggle;
}

bool PaginationToggle::IsOn() const { return GetNode().toggle && GetNode().toggle->isOn; }

void PaginationToggle::SwitchOn()
{
    ui::Node& node = GetNode();
    if (!node.toggle)
        return;
    // A toggle with an empty group leaves its siblings alone, so several such toggles can be on
    // together.
    if (!node.toggle->group.empty() && node.Parent())
        for (const auto& sibling : node.Parent()->Children())
            if (sibling.get() != &node && sibling->toggle && sibling->toggle->group == node.toggle->group)
                sibling->toggle->isOn = false;
    node.toggle->isOn = true;
}
