// shrink.cpp — halves a gallery screenshot and saves it with a small palette, for the README's pictures.
// Usage: shrink IN.png OUT.png [COLOURS]   (COLOURS 2 to 256, default 96)
// The menus and the board are flat colours with anti-aliased edges, so a 2x2 average and the most used
// colours keep them sharp at a tenth of the size; no dithering, which would only add noise to flat fills.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
    int r = 0, g = 0, b = 0;
};

// Colours are counted in buckets of 5 bits a channel; each bucket stands for the mean of its pixels.
struct Bucket {
    long long r = 0, g = 0, b = 0, count = 0;
};

int BucketOf(int r, int g, int b) { return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); }

int Distance(const Colour& a, int r, int g, int b)
{
    // Green counts most and blue least, roughly as the eye weighs them.
    const int dr = a.r - r, dg = a.g - g, db = a.b - b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "shrink: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
        return Fail("usage: shrink IN.png OUT.png [COLOURS]");
    const int colours = argc == 4 ? std::atoi(argv[3]) : 96;
    if (colours < 2 || colours > 256)
        return Fail("COLOURS must be 2 to 256");

    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded)
        return Fail(std::string("cannot read '") + argv[1] + "': " + IMG_GetError());
    SDL_Surface* in = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!in)
        return Fail(std::string("cannot convert '") + argv[1] + "': " + SDL_GetError());

    const int w = in->w / 2, h = in->h / 2;
    std::vector<std::array<int, 3>> pixels(static_cast<size_t>(w) * h);
    const auto* src = static_cast<const uint8_t*>(in->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::array<int, 3> sum {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += src[(2 * y + dy) * in->pitch + (2 * x + dx) * 3 + c];
            for (int c = 0; c < 3; ++c)
                sum[c] = (sum[c] + 2) / 4;
            pixels[static_cast<size_t>(y) * w + x] = sum;
        }
    }
    SDL_FreeSurface(in);

    std::vector<Bucket> buckets(1 << 15);
    for (const auto& p : pixels) {
        Bucket& b = buckets[BucketOf(p[0], p[1], p[2])];
        b.r += p[0];
        b.g += p[1];
        b.b += p[2];
        ++b.count;
    }
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(buckets.size()); ++i)
        if (buckets[i].count > 0)
            order.push_back(i);
    std::stable_sort(
        order.begin(), order.end(), [&](int a, int b) { return buckets[a].count > buckets[b].count; });
    order.resize(std::min<size_t>(order.size(), colours));
    std::vector<Colour> palette;
    for (int i : order) {
        const Bucket& b = buckets[i];
        palette.push_back({ static_cast<int>(b.r / b.count), static_cast<int>(b.g / b.count),
            static_cast<int>(b.b / b.count) });
    }

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    if (!out)
        return Fail(std::string("cannot make the picture: ") + SDL_GetError());
    std::vector<SDL_Color> sdlPalette;
    for (const Colour& c : palette)
        sdlPalette.push_back(
            { static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255 });
    SDL_SetPaletteColors(out->format->palette, sdlPalette.data(), 0, static_cast<int>(sdlPalette.size()));
    // Each bucket is matched once; every pixel of a bucket takes the same palette entry.
    std::vector<int> nearest(buckets.size(), -1);
    auto* dst = static_cast<uint8_t*>(out->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto& p = pixels[static_cast<size_t>(y) * w + x];
            int& match = nearest[BucketOf(p[0], p[1], p[2])];
            if (match < 0) {
                int best = 0;
                for (int i = 1; i < static_cast<int>(palette.size()); ++i)
                    if (Distance(palette[i], p[0], p[1], p[2]) < Distance(palette[best], p[0], p[1], p[2]))
                        best = i;
                match = best;
            }
            dst[y * out->pitch + x] = static_cast<uint8_t>(match);
        }
    }
    const bool saved = IMG_SavePNG(out, argv[2]) == 0;
    SDL_FreeSurface(out);
    if (!saved)
        return Fail(std::string("cannot write '") + argv[2] + "': " + IMG_GetError());
    return 0;
}
