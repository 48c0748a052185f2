// TextCache.cpp — SDL_ttf rendering of label text: faces, sizes, runs, lines and the texture cache.
#include "backends/desktop/TextCache.h"

#include "backends/desktop/TextLayout.h"
#include "game/core/Log.h"

#include <algorithm>

namespace desktop {

namespace {
    // Turns a label's text into a single texture and remembers it. Get builds a key from
    // everything that affects the pixels and, on a miss, loads the faces and calls Render. Render
    // breaks the lines with fonts at the fit size, draws them with fonts at the output size onto
    // one canvas, then uploads it. Fonts stay open between calls, and the face bytes they read
    // from must stay in place as long as they do.
    constexpr const char* RegularFace = "fonts/DejaVuSans.ttf";
    constexpr const char* BoldFace = "fonts/DejaVuSans-Bold.ttf";
    constexpr int MaxTextureSide = 8192; // Also a safe size for hardware renderers.
    constexpr std::size_t MaxFontSizes = 24;
}

TextCache::TextCache(SDL_Renderer* r, const AssetLocator& a)
    : renderer(r)
    , assets(a)
    , cache(512, 12u << 20)
{
}

TextCache::~TextCache()
{
    // Fonts must be closed before TTF_Quit, but members are destroyed only after this body has
    // run, so they are emptied here by hand.
    cache.Clear();
    fonts.clear();
    if (ttfReady)
        TTF_Quit();
}

bool TextCache::LoadFaces()
{
    // Loading is tried once per object. Later calls only report whether the regular face was read,
    // so a failure lasts and is not logged again.
    if (triedFaces)
        return !regularBytes.empty();
    triedFaces = true;
    if (TTF_Init() != 0) {
        platform::Log::Warn(std::string("Fonts: cannot start the font engine (") + TTF_GetError()
            + "); labels are not drawn");
        return false;
    }
    ttfReady = true;
    auto regular = assets.Read(RegularFace);
    if (!regular || regular->empty()) {
        platform::Log::Warn(std::string("Fonts: cannot read '") + RegularFace + "'; labels are not drawn");
        return false;
    }
    regularBytes = std::move(*regular);
    auto bold = assets.Read(BoldFace);
    if (!bold || bold->empty())
        platform::Log::Warn(
            std::string("Fonts: cannot read '") + BoldFace + "'; bold text uses the regular face");
    else
        boldBytes = std::move(*bold);
    return true;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold)
{
    // Falling back before the key is made lets both weights share one open font when the bold face
    // is missing.
    if (bold && boldBytes.empty())
        bold = false;
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts.find(key); it != fonts.end())
        return it->second.get();
    const std::string& bytes = bold ? boldBytes : regularBytes;
    // SDL reads straight from these bytes without copying them, so the strings must not change
    // while a font is open. The 1 makes the font close the stream with itself.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, pixelSize);
    if (!font) {
        platform::Log::Warn(std::string("Fonts: cannot open ") + (bold ? BoldFace : RegularFace) + " at size "
            + std::to_string(pixelSize) + ": " + TTF_GetError());
        return nullptr;
    }
    fonts.emplace(key, FontPtr(font));
    return font;
}

void TextCache::MakeRoomForFonts(int keepSize, int alsoKeepSize)
{
    // Sizes come and go with scale animations; the common few reopen quickly. One text needs both faces
    // at two sizes, so those stay while the others go.
    if (fonts.size() + 4 <= MaxFontSizes)
        return;
    std::erase_if(fonts, [&](const auto& entry) {
        return entry.first.first != keepSize && entry.first.first != alsoKeepSize;
    });
}

const TextCache::Text* TextCache::Get(
    std::string_view text, int pixelSize, bool bold, LineFit fit, LineAlign align, Rgba colour)
{
    if (text.empty() || pixelSize <= 0)
        return nullptr;
    pixelSize = std::min(pixelSize, 1000);
    // Setting both fields here also gives all unwrapped requests for the same text and look one
    // key, whatever fit size they came with.
    if (fit.width <= 0)
        fit = { pixelSize, 0 }; // No wrapping: nothing to measure at another size.
    fit.size = std::clamp(fit.size > 0 ? fit.size : pixelSize, 1, 1000);
    std::string key;
    key.reserve(text.size() + 24);
    key.append(text);
    // Marks where the text ends, so that "A1" at size 2 and "A" at size 12 get different keys.
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    key += std::to_string(fit.size);
    key += ',';
    key += std::to_string(fit.width);
    key += ';';
    key += char('0' + int(align));
    key += colour.Key();
    // A hit without a texture is a remembered empty result, which spares rendering it again.
    if (Text* hit = cache.Find(key))
        return hit->texture ? hit : nullptr;
    if (!LoadFaces())
        return nullptr;
    auto rendered = Render(text, pixelSize, bold, fit, align, colour);
    // Text that draws nothing (only spaces, or a failure already logged) is remembered as empty.
    Text value = rendered ? std::move(*rendered) : Text {};
    // Worked out before the key is moved from. Counting the key gives even an empty result a cost.
    std::size_t bytes = std::size_t(value.w) * std::size_t(value.h) * 4 + key.size();
    Text& stored = cache.Insert(std::move(key), std::move(value), bytes);
    return stored.texture ? &stored : nullptr;
}

std::optional<TextCache::Text> TextCache::Render(
    std::string_view text, int pixelSize, bool bold, LineFit fit, LineAlign align, Rgba colour)
{
    // Must come before the Font calls: it closes fonts, and the pointers taken below are used
    // until the end.
    MakeRoomForFonts(pixelSize, fit.size);
    TTF_Font* regular = Font(pixelSize, false);
    TTF_Font* heavy = Font(pixelSize, true);
    TTF_Font* fitRegular = Font(fit.size, false);
    TTF_Font* fitHeavy = Font(fit.size, true);
    if (!regular || !heavy || !fitRegular || !fitHeavy)
        return std::nullopt;
    std::string scratch;
    // SDL_ttf needs a terminated string, which a view does not promise; one buffer is reused for
    // all the copies.
    auto measureWith = [&scratch](TTF_Font* font, std::string_view t) {
        scratch.assign(t);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, scratch.c_str(), &w, &h);
        return w;
    };
    auto lines = BreakLines(ParseMarkup(text, bold), fit.width,
        [&](std::string_view t, bool b) { return measureWith(b ? fitHeavy : fitRegular, t); });
    if (lines.empty())
        return std::nullopt;
    // BreakLines measured at the fit size, while the canvas and the alignment need widths in
    // output pixels. With equal sizes the widths are already right.
    if (fit.size != pixelSize)
        for (auto& line : lines) {
            line.width = 0;
            for (const auto& run : line.runs)
                line.width += measureWith(run.bold ? heavy : regular, run.text);
        }
    int lineSkip = std::max(TTF_FontLineSkip(regular), TTF_FontLineSkip(heavy));
    int ascent = std::max(TTF_FontAscent(regular), TTF_FontAscent(heavy));
    // Starts at 1 because a texture cannot have zero width.
    int width = 1;
    for (const auto& line : lines)
        width = std::max(width, line.width);
    width = std::min(width, MaxTextureSide);
    int height = std::min(int(lines.size()) * lineSkip, MaxTextureSide);
    if (height <= 0)
        return std::nullopt;
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas)
        return std::nullopt;
    // Transparent text colour: blending the glyphs onto it keeps their soft edges in the colour.
    SDL_FillRect(canvas.get(), nullptr, colour.Argb() & 0x00FFFFFFu);
    // Glyphs are drawn opaque and the label's alpha is applied once to the finished canvas, so
    // overlapping glyph boxes do not build up.
    const SDL_Color ink { colour.r, colour.g, colour.b, 255 };
    bool drewAny = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        // On a 100 pixel canvas, a line of 60 starts at 0, 20 or 40.
        int x = align == LineAlign::Left ? 0
            : align == LineAlign::Centre ? (width - line.width) / 2
                                         : width - line.width;
        int y = int(i) * lineSkip;
        for (const auto& run : line.runs) {
            TTF_Font* font = run.bold ? heavy : regular;
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, run.text.c_str(), ink));
            if (!glyphs)
                continue; // Whitespace-only runs have nothing to draw.
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
            // Puts both faces on one baseline: with a common ascent of 20, a face whose ascent is
            // 18 is drawn 2 pixels lower.
            SDL_Rect at { x, y + ascent - TTF_FontAscent(font), glyphs->w, glyphs->h };
            SDL_BlitSurface(glyphs.get(), nullptr, canvas.get(), &at);
            x += glyphs->w;
            drewAny = true;
        }
    }
    if (!drewAny)
        return std::nullopt;
    if (!colour.Opaque()) {
        SDL_LockSurface(canvas.get());
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch);
            for (int x = 0; x < width; ++x) {
                // Adding 127 rounds to nearest, so a solid pixel (255) under colour alpha 128 gets
                // exactly 128.
                Uint32 alpha = ((row[x] >> 24) * colour.a + 127) / 255;
                row[x] = (alpha << 24) | (row[x] & 0x00FFFFFFu);
            }
        }
        SDL_UnlockSurface(canvas.get());
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, canvas.get()));
    if (!texture) {
        platform::Log::Warn(std::string("Fonts: cannot make a text texture: ") + SDL_GetError());
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return Text { std::move(texture), width, height, int(lines.size()) };
}

} // namespace desktop
