// Rgba.h — a drawn colour in bytes, as textures bake it in.
#pragma once

#include "game/core/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace desktop {

// Textures carry their colour in their pixels: the software renderer blends a plain texture several
// times faster than one it must tint on the fly, so colour is part of every texture cache key.
struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    static std::uint8_t Byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
    static Rgba From(ui::Color c) { return { Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a) }; }

    std::uint32_t Argb() const
    {
        return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    }
    bool Opaque() const { return a == 255; }
    bool White() const { return r == 255 && g == 255 && b == 255; }
    std::string Key() const { return std::to_string(Argb()); }
};

} // namespace desktop
