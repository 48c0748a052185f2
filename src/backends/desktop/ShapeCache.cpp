// ShapeCache.cpp — coverage rasterising of corners and ellipses, and fill tiles, into coloured textures.
#include "backends/desktop/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace desktop {

namespace {
    // Rasterises shapes on the CPU into ARGB textures and keeps them in a cache. The public calls
    // pass Make a key and a coverage function; on a miss, Make evaluates that function at the
    // centre of each pixel, scales it by the colour's alpha and uploads the result. Coverage comes
    // from a signed distance to the edge, and an outline is the outer shape's coverage less that
    // of the shape inside the stroke.
    float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

    // Pixel coverage from a signed distance to the edge (negative inside), one pixel of soft edge.
    float FromDistance(float d) { return Clamp01(0.5f - d); }

    // Corner: the disc's centre sits at the texture's bottom-right corner (radius, radius).
    float CornerCoverage(float px, float py, int w, int, int stroke)
    {
        float r = float(w);
        float d = std::hypot(r - px, r - py) - r;
        float outer = FromDistance(d);
        if (stroke <= 0)
            return outer;
        // d + stroke is the distance to the circle `stroke` pixels further in. With stroke 2, d =
        // -1 gives 1 - 0 = 1 (on the line) and d = -3 gives 1 - 1 = 0 (in the hole).
        return Clamp01(outer - FromDistance(d + float(stroke)));
    }

    // Distance to an ellipse with half axes a, b, to first order (exact for circles).
    float EllipseDistance(float x, float y, float a, float b)
    {
        if (a <= 0 || b <= 0)
            return 1;
        float u = x / a, v = y / b;
        float k = std::sqrt(u * u + v * v);
        // At the centre the division by k below would fail; the nearest edge lies along the
        // shorter half axis.
        if (k < 1e-6f)
            return -std::min(a, b);
        // How fast k grows per pixel, which turns k - 1 into pixels. For a = b = 10 at x = 5, y =
        // 0: k = 0.5, grad = 0.1, distance -5.
        float grad = std::sqrt(u * u / (a * a) + v * v / (b * b)) / k;
        return (k - 1) / grad;
    }

    float Full(float, float, int, int, int) { return 1; }

    // A whole rounded rectangle; the radius travels in the stroke argument's upper half.
    float RoundedCoverage(float px, float py, int w, int h, int radiusAndStroke)
    {
        float r = float(radiusAndStroke >> 16);
        int stroke = radiusAndStroke & 0xFFFF;
        // How far the point lies beyond the corner centres on each axis. For w = h = 20, r = 4 at
        // (18.5, 10): qx = 2.5, qy = -6, so d = 2.5 - 4 = -1.5, the gap to the right edge.
        float qx = std::fabs(px - w / 2.0f) - (w / 2.0f - r);
        float qy = std::fabs(py - h / 2.0f) - (h / 2.0f - r);
        float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        float outer = FromDistance(d);
        if (stroke <= 0)
            return outer;
        return Clamp01(outer - FromDistance(d + float(stroke)));
    }

    // Built by appending: g++ 12 warns wrongly (-Wrestrict) on "literal" + std::string.
    std::string Key(char kind, std::initializer_list<int> numbers, Rgba colour)
    {
        std::string key(1, kind);
        for (int n : numbers) {
            // The separator keeps 1, 23 apart from 12, 3.
            key += std::to_string(n);
            key += '/';
        }
        key += colour.Key();
        return key;
    }

    float EllipseCoverage(float px, float py, int w, int h, int stroke)
    {
        float a = w / 2.0f, b = h / 2.0f;
        float x = px - a, y = py - b;
        float outer = FromDistance(EllipseDistance(x, y, a, b));
        if (stroke <= 0)
            return outer;
        // Once the stroke reaches either half axis there is no hole left, so the ellipse is
        // filled.
        float inner = (a - stroke > 0 && b - stroke > 0)
            ? FromDistance(EllipseDistance(x, y, a - stroke, b - stroke))
            : 0;
        return Clamp01(outer - inner);
    }
}

ShapeCache::ShapeCache(SDL_Renderer* r)
    : renderer(r)
    , cache(512, 8u << 20)
{
}

SDL_Texture* ShapeCache::Make(
    std::string key, int w, int h, float (*coverage)(float, float, int, int, int), int stroke, Rgba colour)
{
    if (TexturePtr* hit = cache.Find(key))
        return hit->get();
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return nullptr;
    SDL_LockSurface(surface.get());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            auto alpha = Uint32(std::lround(coverage(x + 0.5f, y + 0.5f, w, h, stroke) * colour.a));
            // The colour is stored unscaled even where alpha is 0: SDL's blend mode multiplies by
            // alpha itself, and scaling here too would darken the soft edges.
            row[x] = (alpha << 24) | (colour.Argb() & 0x00FFFFFFu);
        }
    }
    SDL_UnlockSurface(surface.get());
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return cache.Insert(std::move(key), std::move(texture), std::size_t(w) * std::size_t(h) * 4).get();
}

SDL_Texture* ShapeCache::Corner(int radius, int stroke, Rgba colour)
{
    if (radius <= 0)
        return nullptr;
    return Make(Key('c', { radius, stroke }, colour), radius, radius, CornerCoverage, stroke, colour);
}

SDL_Texture* ShapeCache::Ellipse(int w, int h, int stroke, Rgba colour)
{
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return nullptr;
    return Make(Key('e', { w, h, stroke }, colour), w, h, EllipseCoverage, stroke, colour);
}

SDL_Texture* ShapeCache::RoundedRect(int w, int h, int radius, int stroke, Rgba colour)
{
    // Radius and stroke share one int: the radius must fit in 15 bits to keep it positive, and a
    // negative stroke would overwrite the radius bits.
    if (w <= 0 || h <= 0 || radius <= 0 || radius > 0x7FFF || stroke < 0 || stroke > 0xFFFF)
        return nullptr;
    return Make(
        Key('r', { w, h, radius, stroke }, colour), w, h, RoundedCoverage, radius << 16 | stroke, colour);
}

SDL_Texture* ShapeCache::Tile(Rgba colour)
{
    return Make(Key('t', {}, colour), TileSize, TileSize, Full, 0, colour);
}

} // namespace desktop
