// OverlayNodes.h — small builders for the nodes the services draw above every screen (the stand-ins' ads
// and dialogs, the save notice).
#pragma once

#include "game/core/Ui.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::overlay {

// The overlay root of the running game, or null when no screens are installed (some unit tests).
ui::Node* Root();

// Fills its parent.
void Stretch(ui::Node& node);

// A node with a plain colour that takes touches (so nothing under it can be tapped) or lets them pass.
std::unique_ptr<ui::Node> Panel(std::string name, ui::Color color, bool takesTouches, float cornerRadius = 0);

// A text node; labels never take touches.
std::unique_ptr<ui::Node> Text(std::string name, std::string text, float size, ui::Color color);

// A button with a caption, `size` in reference pixels (at least 96 high: a finger's width).
std::unique_ptr<ui::Node> CaptionButton(
    std::string name, std::string caption, ui::Vec2 size, ui::Color color);

// The height of a pill that holds `text` (plain, no markup) wrapped to `width` at `size`, all in
// reference pixels, and never less than `minHeight` (the one-line pill: what is added for more lines is
// their own height). The services cannot measure the font the desktop draws with, so the lines are
// reckoned with every character as wide as the font's wide lower-case letters and a line as high as
// its line spacing at the window sizes players use: the drawn text takes no more room than that.
float PillHeight(std::string_view text, float size, float width, float minHeight);

// Whether `node` is still a direct child of the overlay root (nobody else removed it).
bool Attached(const ui::Node* node);

} // namespace platform::overlay
