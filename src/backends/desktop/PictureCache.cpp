// PictureCache.cpp — finding, decoding and scaling pictures with SDL_image.
#include "backends/desktop/PictureCache.h"

#include "game/core/Log.h"
#include "game/core/PictureSize.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>

namespace desktop {

namespace {
    bool HasExtension(std::string_view name)
    {
        auto slash = name.rfind('/');
        auto dot = name.rfind('.');
        return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    }

    bool EndsWithSvg(std::string_view path)
    {
        if (path.size() < 4)
            return false;
        std::string tail(path.substr(path.size() - 4));
        std::transform(
            tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return tail == ".svg";
    }

    // The leading number of an attribute's value in the tag ("24" of width="24px"), or 0.
    double Attribute(std::string_view tag, std::string_view name)
    {
        for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
            std::size_t eq = at + name.size();
            while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq])))
                ++eq;
            if (!wordStart || eq >= tag.size() || tag[eq] != '=')
                continue;
            std::size_t quote = tag.find_first_of("\"'", eq);
            if (quote == std::string_view::npos)
                return 0;
            std::string value(tag.substr(quote + 1, 64));
            return std::atof(value.c_str());
        }
        return 0;
    }

    // The root element's width and height when both are whole numbers of pixels ("96", "96px"): the
    // rasteriser takes them as the natural size. Anything else (other units, per cents, no size) is left
    // to the rasteriser to work out.
    std::optional<std::pair<int, int>> PlainPixelSize(std::string_view text)
    {
        std::size_t open = text.find("<svg");
        std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view tag = text.substr(open, close - open);
        auto pixels = [tag](std::string_view name) -> std::optional<int> {
            // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on " " + std::string(name).
            std::string key(1, ' ');
            key.append(name).push_back('=');
            std::size_t at = tag.find(key);
            if (at == std::string_view::npos || at + key.size() >= tag.size())
                return std::nullopt;
            char quote = tag[at + key.size()];
            std::size_t start = at + key.size() + 1, end = tag.find(quote, start);
            if ((quote != '"' && quote != '\'') || end == std::string_view::npos)
                return std::nullopt;
            std::string_view value = tag.substr(start, end - start);
            if (value.ends_with("px"))
                value.remove_suffix(2);
            if (value.empty() || value.size() > 5
                || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return std::nullopt;
            int n = std::atoi(std::string(value).c_str());
            return n > 0 ? std::optional<int>(n) : std::nullopt;
        };
        auto w = pixels("width"), h = pixels("height");
        if (!w || !h)
            return std::nullopt;
        return std::make_pair(*w, *h);
    }

    // Whether the SVG rasteriser will find a size: the root element gives one (width and height, or a
    // viewBox), or there is something drawn to measure. The library leaks a document without a size,
    // so such a file is refused before it gets there.
    bool HasSvgSize(std::string_view text)
    {
        std::size_t open = text.find("<svg");
        if (open == std::string_view::npos)
            return false;
        std::size_t close = text.find('>', open);
        if (close == std::string_view::npos)
            return false;
        std::string_view tag = text.substr(open, close - open);
        if (Attribute(tag, "width") > 0 && Attribute(tag, "height") > 0)
            return true;
        if (std::size_t vb = tag.find("viewBox"); vb != std::string_view::npos) {
            std::size_t quote = tag.find_first_of("\"'", vb);
            if (quote != std::string_view::npos) {
                double x = 0, y = 0, w = 0, h = 0;
                std::string value(tag.substr(quote + 1, 128));
                for (char& c : value)
                    if (c == ',')
                        c = ' ';
                if (std::sscanf(value.c_str(), "%lf %lf %lf %lf", &x, &y, &w, &h) == 4 && w > 0 && h > 0)
                    return true;
            }
        }
        for (const char* shape :
            { "<path", "<rect", "<circle", "<ellipse", "<line", "<polyline", "<polygon" })
            if (text.find(shape, close) != std::string_view::npos)
                return true;
        return false;
    }

    // Multiplies the tint in; returns whether every pixel is opaque afterwards.
    bool Tint(SDL_Surface* s, Rgba tint)
    {
        bool opaque = true;
        bool plain = tint.White() && tint.Opaque();
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                Uint32 p = row[x];
                if (!plain) {
                    Uint32 a = ((p >> 24) * tint.a + 127) / 255;
                    Uint32 r = (((p >> 16) & 0xFF) * tint.r + 127) / 255;
                    Uint32 g = (((p >> 8) & 0xFF) * tint.g + 127) / 255;
                    Uint32 b = ((p & 0xFF) * tint.b + 127) / 255;
                    p = a << 24 | r << 16 | g << 8 | b;
                    row[x] = p;
                }
                opaque = opaque && (p >> 24) == 0xFF;
            }
        }
        SDL_UnlockSurface(s);
        return opaque;
    }

    // Pixels as ARGB8888 words. SDL_image gives RGBA bytes for SVG and most PNGs: those are swapped in
    // place (the surface's format label then no longer tells the channel order, so nothing here asks SDL
    // to convert it again); anything else is converted.
    SurfacePtr ToArgbWords(SurfacePtr s)
    {
        if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888)
            return s;
        if (s->format->format != SDL_PIXELFORMAT_ABGR8888)
            return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        SDL_LockSurface(s.get());
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                Uint32 p = row[x];
                row[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
            }
        }
        SDL_UnlockSurface(s.get());
        return s;
    }

    // Bilinear scaling, channel order untouched; halving first while far too big, so downscaled
    // pictures do not shimmer. A picture already at the size comes back as it is.
    SurfacePtr Scale(SurfacePtr src, int w, int h)
    {
        if (!src || (src->w == w && src->h == h))
            return src;
        Uint32 format = src->format->format; // Same label in and out: the stretch needs it.
        SurfacePtr current = std::move(src);
        while (current->w >= 2 * w && current->h >= 2 * h && current->w >= 2 && current->h >= 2) {
            SurfacePtr half(SDL_CreateRGBSurfaceWithFormat(0, current->w / 2, current->h / 2, 32, format));
            if (!half || SDL_SoftStretchLinear(current.get(), nullptr, half.get(), nullptr) != 0)
                break;
            current = std::move(half);
        }
        if (current->w == w && current->h == h)
            return current;
        SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
        if (!out || SDL_SoftStretchLinear(current.get(), nullptr, out.get(), nullptr) != 0)
            return nullptr;
        return out;
    }
}

PictureCache::PictureCache(SDL_Renderer* r, const AssetLocator& a)
    : renderer(r)
    , assets(a)
    , cache(256, 24u << 20)
{
}

PictureCache::~PictureCache() = default;

void PictureCache::Broken(const std::string& name, const std::string& why)
{
    if (reported.insert(name).second)
        platform::Log::Warn("Picture '" + name + "' " + why + "; it is not drawn");
}

PictureCache::Source& PictureCache::Find(const std::string& name)
{
    if (auto it = sources.find(name); it != sources.end())
        return it->second;
    Source& source = sources[name];
    std::vector<std::string> candidates;
    if (HasExtension(name))
        candidates = { name };
    else
        candidates = { "icons/" + name + ".svg", "icons/" + name + ".png" };
    std::optional<std::string> bytes;
    for (const auto& path : candidates) {
        bytes = assets.Read(path);
        if (bytes) {
            source.path = path;
            break;
        }
    }
    if (!bytes) {
        std::string looked = candidates[0];
        for (std::size_t i = 1; i < candidates.size(); ++i)
            looked += ", " + candidates[i];
        Broken(name, "not found (looked for " + looked + ")");
        return source;
    }
    // The decoder allocates the declared size before it reads a pixel: a few hundred bytes that claim
    // 60,000 x 60,000 would take the machine down. Only what passes this is handed to it.
    if (auto refusal = platform::PictureRefusal(source.path, *bytes)) {
        Broken(name, "(" + source.path + ") " + *refusal);
        return source;
    }
    source.svg = EndsWithSvg(source.path);
    if (source.svg) {
        if (!HasSvgSize(*bytes)) {
            Broken(name, "(" + source.path + ") does not parse as SVG: no <svg> element with a size");
            return source;
        }
        // The natural proportions: from the root element when it says them plainly (every packaged
        // picture does), else from a small rasterising, which costs about as much as drawing the icon.
        if (auto size = PlainPixelSize(*bytes)) {
            source.w = size->first;
            source.h = size->second;
            source.bytes = std::move(*bytes);
            source.ok = true;
            return source;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        SurfacePtr probe(IMG_LoadSizedSVG_RW(rw, 128, 0));
        SDL_RWclose(rw);
        if (!probe || probe->w <= 0 || probe->h <= 0) {
            Broken(name, "(" + source.path + ") does not parse as SVG: " + IMG_GetError());
            return source;
        }
        source.w = probe->w;
        source.h = probe->h;
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        source.decoded = SurfacePtr(IMG_LoadTyped_RW(rw, 1, "PNG")); // Only the format just checked.
        if (!source.decoded || source.decoded->w <= 0 || source.decoded->h <= 0) {
            Broken(name, "(" + source.path + ") cannot be decoded: " + IMG_GetError());
            source.decoded.reset();
            return source;
        }
        source.w = source.decoded->w;
        source.h = source.decoded->h;
    }
    source.bytes = std::move(*bytes);
    source.ok = true;
    return source;
}

SurfacePtr PictureCache::Rasterise(Source& source, int w, int h)
{
    SurfacePtr raw;
    if (source.decoded)
        raw = std::move(source.decoded); // The check's decoding serves the first size.
    else {
        SDL_RWops* rw = SDL_RWFromConstMem(source.bytes.data(), int(source.bytes.size()));
        raw.reset(source.svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadTyped_RW(rw, 0, "PNG"));
        SDL_RWclose(rw);
    }
    // Stretched, or a pixel of rounding from the SVG rasteriser.
    return Scale(ToArgbWords(std::move(raw)), w, h);
}

const PictureCache::Picture* PictureCache::Get(
    const std::string& name, int w, int h, bool preserveAspect, Rgba tint)
{
    if (name.empty() || w <= 0 || h <= 0)
        return nullptr;
    w = std::min(w, 8192);
    h = std::min(h, 8192);
    std::string key = name + '\x1f' + std::to_string(w) + 'x' + std::to_string(h)
        + (preserveAspect ? 'p' : 's') + tint.Key();
    if (Picture* hit = cache.Find(key))
        return hit->texture ? hit : nullptr;
    Source& source = Find(name);
    if (!source.ok)
        return nullptr;
    int fw = w, fh = h;
    if (preserveAspect) {
        double scale = std::min(double(w) / source.w, double(h) / source.h);
        fw = std::max(1, int(std::lround(source.w * scale)));
        fh = std::max(1, int(std::lround(source.h * scale)));
    }
    Picture picture;
    if (SurfacePtr pixels = Rasterise(source, fw, fh)) {
        bool opaque = Tint(pixels.get(), tint);
        // Straight from the pixel words: no converted copy of a big picture on the way.
        picture.texture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, fw, fh));
        if (picture.texture
            && SDL_UpdateTexture(picture.texture.get(), nullptr, pixels->pixels, pixels->pitch) != 0)
            picture.texture.reset();
        if (picture.texture) {
            // A picture with no transparent pixel is copied, not blended: much cheaper in software.
            SDL_SetTextureBlendMode(picture.texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            picture.w = fw;
            picture.h = fh;
        }
    }
    if (!picture.texture)
        Broken(name,
            "(" + source.path + ") cannot be drawn at " + std::to_string(fw) + "x" + std::to_string(fh) + ": "
                + SDL_GetError());
    Picture& stored = cache.Insert(std::move(key), std::move(picture), std::size_t(fw) * std::size_t(fh) * 4);
    return stored.texture ? &stored : nullptr;
}

} // namespace desktop
