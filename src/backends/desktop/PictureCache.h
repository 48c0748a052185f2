// PictureCache.h — packaged pictures (SVG, PNG) rasterised once per drawn size into textures.
#pragma once

#include "backends/desktop/AssetLocator.h"
#include "backends/desktop/LruCache.h"
#include "backends/desktop/Rgba.h"
#include "backends/desktop/SdlHandles.h"

#include <set>
#include <string>
#include <unordered_map>

namespace desktop {

// A picture name without an extension is looked up as icons/<name>.svg, then icons/<name>.png; a name
// with an extension is a resource path as it stands. A picture that is missing, does not decode, or
// declares a size beyond platform::MaxPictureSide (read before decoding) is logged once by name and
// never drawn; the game goes on. Any name not ending in .svg is decoded as a PNG and nothing else.
class PictureCache {
public:
    struct Picture {
        TexturePtr texture;
        int w = 0, h = 0;
    };

    PictureCache(SDL_Renderer* renderer, const AssetLocator& assets);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture at `w` x `h` pixels, or fitted inside them keeping its proportions, tinted by `tint`
    // (multiplied in). Null when it cannot be drawn. The pointer is valid until the next call.
    const Picture* Get(const std::string& name, int w, int h, bool preserveAspect, Rgba tint);

    std::size_t CachedCount() const { return cache.Size(); }

private:
    struct Source {
        bool ok = false;
        bool svg = false;
        std::string path; // Resource path, for log lines.
        std::string bytes; // The file, decoded or rasterised again for each size.
        SurfacePtr decoded; // A PNG's first decoding, until the first size uses it.
        int w = 0, h = 0; // Natural size (an SVG's proportions).
    };

    Source& Find(const std::string& name);
    SurfacePtr Rasterise(Source& source, int w, int h);
    void Broken(const std::string& name, const std::string& why);

    SDL_Renderer* renderer;
    const AssetLocator& assets;
    std::unordered_map<std::string, Source> sources;
    std::set<std::string> reported;
    LruCache<Picture> cache;
};

} // namespace desktop
