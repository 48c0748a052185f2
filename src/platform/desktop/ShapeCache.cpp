// ShapeCache.cpp — coverage rasterising of corners and ellipses into tintable textures.
#include "platform/desktop/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace desktop {

namespace {
    // Turns a shape into a white texture whose alpha is the share of each pixel covered. Corner
    // and Ellipse build a key from shape, size and stroke and hand Make a coverage function; Make
    // returns the cached texture or rasterises, uploads and stores a new one. The cache owns the
    // textures, and callers get bare pointers.
    float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

    // Pixel coverage from a signed distance to the edge (negative inside), one pixel of soft edge.
    float FromDistance(float d) { return Clamp01(0.5f - d); }

    // Corner: the disc's centre sits at the texture's bottom-right corner (radius, radius).
    float CornerCoverage(float px, float py, int w, int, int stroke)
    {
        float r = float(w);
        // For radius 10, pixel centre (0.5, 0.5) is about 3.4 outside the arc and gets 0; (9.5,
        // 0.5) is about 0.49 inside and gets 0.99.
        float d = std::hypot(r - px, r - py) - r;
        float outer = FromDistance(d);
        if (stroke <= 0)
            return outer;
        // Adding the stroke gives the distance to a circle that much smaller, whose coverage is
        // cut out. With stroke 2, d = -1 stays 1 and d = -3 becomes 0.
        return Clamp01(outer - FromDistance(d + float(stroke)));
    }

    // Distance to an ellipse with half axes a, b, to first order (exact for circles).
    float EllipseDistance(float x, float y, float a, float b)
    {
        if (a <= 0 || b <= 0)
            return 1;
        float u = x / a, v = y / b;
        float k = std::sqrt(u * u + v * v);
        // At the centre k is 0 and would divide below; the nearest edge is the shorter half axis
        // away.
        if (k < 1e-6f)
            return -std::min(a, b);
        // The slope of k per pixel turns k - 1 into pixels: with a = 20, b = 10, point (22, 0) has
        // k = 1.1, slope 0.05, distance 2.
        float grad = std::sqrt(u * u / (a * a) + v * v / (b * b)) / k;
        return (k - 1) / grad;
    }

    float EllipseCoverage(float px, float py, int w, int h, int stroke)
    {
        float a = w / 2.0f, b = h / 2.0f;
        float x = px - a, y = py - b;
        float outer = FromDistance(EllipseDistance(x, y, a, b));
        if (stroke <= 0)
            return outer;
        // A stroke as thick as a half axis leaves no hole, so the ellipse is filled.
        float inner = (a - stroke > 0 && b - stroke > 0)
            ? FromDistance(EllipseDistance(x, y, a - stroke, b - stroke))
            : 0;
        return Clamp01(outer - inner);
    }
}

ShapeCache::ShapeCache(SDL_Renderer* r)
    : renderer(r)
    , cache(256, 16u << 20)
{
}

SDL_Texture* ShapeCache::Make(
    std::string key, int w, int h, float (*coverage)(float, float, int, int, int), int stroke)
{
    if (TexturePtr* hit = cache.Find(key))
        return hit->get();
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return nullptr;
    SDL_LockSurface(surface.get());
    for (int y = 0; y < h; ++y) {
        // Pitch is in bytes and may exceed w * 4, so rows are stepped in bytes before the cast.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            auto alpha = Uint32(std::lround(coverage(x + 0.5f, y + 0.5f, w, h, stroke) * 255));
            row[x] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(surface.get());
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return cache.Insert(std::move(key), std::move(texture), std::size_t(w) * std::size_t(h) * 4).get();
}

SDL_Texture* ShapeCache::Corner(int radius, int stroke)
{
    if (radius <= 0)
        return nullptr;
    return Make(
        "c" + std::to_string(radius) + "/" + std::to_string(stroke), radius, radius, CornerCoverage, stroke);
}

SDL_Texture* ShapeCache::Ellipse(int w, int h, int stroke)
{
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return nullptr;
    return Make("e" + std::to_string(w) + "x" + std::to_string(h) + "/" + std::to_string(stroke), w, h,
        EllipseCoverage, stroke);
}

} // namespace desktop
