// ShapeCache.h — anti-aliased white shapes (rounded corners, ellipses) rasterised once per size.
#pragma once

#include "platform/desktop/LruCache.h"
#include "platform/desktop/SdlHandles.h"

namespace desktop {

// White with coverage in alpha, so one texture serves every colour (the renderer tints it). With a
// `stroke` > 0 only an outline of that many pixels is covered.
class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer);

    // The top-left quarter of a disc of `radius` pixels: a rounded rectangle's corner, drawn flipped
    // for the other three. Null on failure.
    SDL_Texture* Corner(int radius, int stroke);
    // An ellipse filling w x h pixels.
    SDL_Texture* Ellipse(int w, int h, int stroke);

    std::size_t CachedCount() const { return cache.Size(); }

private:
    SDL_Texture* Make(
        std::string key, int w, int h, float (*coverage)(float, float, int, int, int), int stroke);

    SDL_Renderer* renderer;
    LruCache<TexturePtr> cache;
};

} // namespace desktop
