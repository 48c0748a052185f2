// PaginationToggle.h — one toggle of the meanings panel's page row.
#pragma once

#include "game/core/Behaviour.h"
#include "game/core/Event.h"

namespace ui {
class Node;
}

// Sits on a copy of the toggle template ("paginationToggleTemplate") and dies with it. The copy's button
// takes the taps, so that every tap is told, also one on the toggle that is already on; its toggle
// control gives the on / off look, and toggles of one group under one parent are on one at a time.
class PaginationToggle : public platform::Behaviour {
public:
    std::string_view TypeName() const override { return "PaginationToggle"; }

    // Puts a toggle on a fresh copy of the template and subscribes to its button; the node owns it.
    static PaginationToggle* Attach(ui::Node& toggleNode);

    // Raised with this toggle on every tap.
    ui::Event<PaginationToggle*> OnToggleTapped;

    bool IsOn() const;
    // Switches this toggle on and every other toggle of its group under the same parent off.
    void SwitchOn();

private:
    void Tapped() { OnToggleTapped.Raise(this); }
};
