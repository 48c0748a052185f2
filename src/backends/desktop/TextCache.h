// TextCache.h — label text rendered with the bundled font into textures, once per string and size.
#pragma once

#include "backends/desktop/AssetLocator.h"
#include "backends/desktop/LruCache.h"
#include "backends/desktop/Rgba.h"
#include "backends/desktop/SdlHandles.h"

#include <map>
#include <string>
#include <string_view>

namespace desktop {

enum class LineAlign { Left, Centre, Right };

// Where a text's lines break: the size its width is measured at and the width it must fit, in the same
// units. A label gives its own size and width before any scale (SdlRenderer's LabelTextFor), so that it
// breaks in the same places in every window: glyphs drawn at a rounded pixel size, hinted to whole
// pixels, are a few per cent wider at some scales than the layout's numbers say, and a text that fits
// its box at one scale would wrap at another. `width` <= 0 means no wrapping.
struct LineFit {
    int size = 0;
    int width = 0;
};

// Text is rendered in its colour with <b> runs in the bold face, wrapped and aligned line by line.
// Fonts are read from fonts/ on first use; without them labels are not drawn (one log line).
class TextCache {
public:
    struct Text {
        TexturePtr texture;
        int w = 0, h = 0;
        int lines = 0;
    };

    TextCache(SDL_Renderer* renderer, const AssetLocator& assets);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `pixelSize` is the final glyph size on the output; the lines break as `fit` says and are then drawn
    // at `pixelSize`, so a line may come out a pixel or two wider than the width it was fitted to. Null
    // when there is nothing to draw. The pointer is valid until the next call.
    const Text* Get(
        std::string_view text, int pixelSize, bool bold, LineFit fit, LineAlign align, Rgba colour);

    std::size_t CachedCount() const { return cache.Size(); }
    std::size_t CachedBytes() const { return cache.Bytes(); }

private:
    bool LoadFaces();
    // Opens (or finds) the face at a size. Never closes a font: Render makes room first.
    TTF_Font* Font(int pixelSize, bool bold);
    void MakeRoomForFonts(int keepSize, int alsoKeepSize);
    std::optional<Text> Render(
        std::string_view text, int pixelSize, bool bold, LineFit fit, LineAlign align, Rgba colour);

    SDL_Renderer* renderer;
    const AssetLocator& assets;
    bool triedFaces = false;
    bool ttfReady = false;
    std::string regularBytes, boldBytes; // Fonts read from memory need their bytes kept.
    std::map<std::pair<int, bool>, FontPtr> fonts;
    LruCache<Text> cache;
};

} // namespace desktop
