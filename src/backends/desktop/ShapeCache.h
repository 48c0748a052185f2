// ShapeCache.h — anti-aliased shapes (rounded corners, ellipses) and fill tiles, made once per size and
// colour.
#pragma once

#include "backends/desktop/LruCache.h"
#include "backends/desktop/Rgba.h"
#include "backends/desktop/SdlHandles.h"

namespace desktop {

// The colour is in the pixels, coverage times the colour's alpha in the alpha channel. With a `stroke`
// > 0 only an outline of that many pixels is covered. Textures are valid until the next call.
class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer);

    // The top-left quarter of a disc of `radius` pixels: a rounded rectangle's corner, drawn flipped
    // for the other three. Null on failure.
    SDL_Texture* Corner(int radius, int stroke, Rgba colour);
    // A whole rounded rectangle of w x h pixels (for small ones: one copy instead of nine pieces).
    SDL_Texture* RoundedRect(int w, int h, int radius, int stroke, Rgba colour);
    static constexpr int MaxWholeShapeArea = 256 * 256;
    // An ellipse filling w x h pixels.
    SDL_Texture* Ellipse(int w, int h, int stroke, Rgba colour);
    // A TileSize square of one translucent colour, for filling rectangles by tiles: blending a plain
    // texture is much faster in software than a blended rectangle fill.
    SDL_Texture* Tile(Rgba colour);
    static constexpr int TileSize = 256;

    std::size_t CachedCount() const { return cache.Size(); }

private:
    SDL_Texture* Make(std::string key, int w, int h, float (*coverage)(float, float, int, int, int),
        int stroke, Rgba colour);

    SDL_Renderer* renderer;
    LruCache<TexturePtr> cache;
};

} // namespace desktop
