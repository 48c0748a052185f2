// Letterbox.h — fitting the 720 x 1280 reference screen into an output of any size, and back.
#pragma once

#include "game/core/Ui.h"

#include <algorithm>

namespace desktop {

// Uniform scale. On a wide output the screen is centred between bars at the sides; on one taller than
// the screen (a phone's page, a tall window) it sits at the bottom, so the banner keeps to the bottom
// edge as on a phone, and the bar above carries on the colours of the screen's top edge.
struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0;

    static Letterbox Fit(
        float outputWidth, float outputHeight, float referenceWidth = 720, float referenceHeight = 1280)
    {
        Letterbox box;
        box.scale = std::max(0.0001f, std::min(outputWidth / referenceWidth, outputHeight / referenceHeight));
        box.offsetX = (outputWidth - referenceWidth * box.scale) / 2;
        box.offsetY = std::max(0.0f, outputHeight - referenceHeight * box.scale);
        return box;
    }

    ui::Vec2 ToOutput(ui::Vec2 reference) const
    {
        return { offsetX + reference.x * scale, offsetY + reference.y * scale };
    }
    ui::Vec2 ToReference(ui::Vec2 output) const
    {
        return { (output.x - offsetX) / scale, (output.y - offsetY) / scale };
    }
};

} // namespace desktop
