// Motion.h — the play screen's drawing-only motion: tiles drawn away from their slots, panels easing in.
#pragma once

#include "game/core/Ui.h"

namespace motion {

// How long a letter takes to travel between the rows, and a panel to ease in. Unscaled time: motion is
// only a picture, so it neither waits for game time nor holds up a rule.
inline constexpr double TravelSeconds = 0.15;
inline constexpr double PanelSeconds = 0.2;

// How far a slot's picture is drawn from its place, in its parent's units; the slot itself keeps its
// place and its button. Zero puts the picture back on the slot.
ui::Vec2 DrawnOffset(ui::Node& slot);
void SetDrawnOffset(ui::Node& slot, ui::Vec2 d);

// The offset, in `node`'s parent's units, that draws `node` centred where `from` was drawn at the last
// layout.
ui::Vec2 OffsetToward(const ui::Node& node, const ui::Node& from);

// 1 at the start of a motion, 0 at its end, easing out: t is the fraction of its time gone (clamped).
float Left(double t);

} // namespace motion
