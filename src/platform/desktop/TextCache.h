// TextCache.h — label text rendered with the bundled font into textures, once per string and size.
#pragma once

#include "platform/desktop/AssetLocator.h"
#include "platform/desktop/LruCache.h"
#include "platform/desktop/Rgba.h"
#include "platform/desktop/SdlHandles.h"

#include <map>
#include <string>
#include <string_view>

namespace desktop {

enum class LineAlign { Left, Centre, Right };

// Text is rendered in its colour with <b> runs in the bold face, wrapped and aligned line by line.
// Fonts are read from fonts/ on first use; without them labels are not drawn (one log line).
class TextCache {
public:
    struct Text {
        TexturePtr texture;
        int w = 0, h = 0;
    };

    TextCache(SDL_Renderer* renderer, const AssetLocator& assets);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `pixelSize` is the final glyph size on the output; `wrapWidth` <= 0 means no wrapping. Null when
    // there is nothing to draw. The pointer is valid until the next call.
    const Text* Get(
        std::string_view text, int pixelSize, bool bold, int wrapWidth, LineAlign align, Rgba colour);

    std::size_t CachedCount() const { return cache.Size(); }
    std::size_t CachedBytes() const { return cache.Bytes(); }

private:
    bool LoadFaces();
    TTF_Font* Font(int pixelSize, bool bold);
    std::optional<Text> Render(
        std::string_view text, int pixelSize, bool bold, int wrapWidth, LineAlign align, Rgba colour);

    SDL_Renderer* renderer;
    const AssetLocator& assets;
    bool triedFaces = false;
    bool ttfReady = false;
    std::string regularBytes, boldBytes; // Fonts read from memory need their bytes kept.
    std::map<std::pair<int, bool>, FontPtr> fonts;
    LruCache<Text> cache;
};

} // namespace desktop
