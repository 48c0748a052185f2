// PictureSize.h — the size a PNG or SVG declares, read from its bytes before anything decodes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The largest width or height of a picture the game decodes. Every packaged or listed picture (icons,
// backdrops, the games list's icons) is far below it; a decoder allocates the declared size before it
// reads a pixel, so a small file that declares 60,000 x 60,000 would cost 14 GB.
inline constexpr double MaxPictureSide = 4096;

// What a picture's header says about its size. Unreadable when the bytes are not of the format or its
// header is cut short or malformed; `problem` then says which, for a log line.
struct DeclaredSize {
    bool readable = false;
    double width = 0, height = 0; // Pixels; 0 where an SVG gives none (the rasteriser measures it).
    std::string problem;
};

// A PNG's size from its IHDR chunk, which must come first, right after the 8-byte signature.
DeclaredSize ReadPngSize(std::string_view bytes);

// An SVG's size from its root element: width and height (absolute units in pixels at 96 per inch;
// per cents give none), and the viewBox's where those are missing, as the rasteriser takes them.
DeclaredSize ReadSvgSize(std::string_view text);

// Whether `path` names an SVG (by its extension, in any case); anything else is decoded as a PNG.
bool IsSvgPath(std::string_view path);

// Why the picture at `path` with these bytes must not be decoded: a PNG (any picture not named .svg)
// that is not a readable PNG, or a declared size beyond MaxPictureSide on either side. None when it may
// be; an SVG whose root cannot be read is left to the rasteriser's own checks. The text reads after
// the picture's name: "declares 60000 x 60000 pixels, more than 4096 x 4096".
std::optional<std::string> PictureRefusal(std::string_view path, std::string_view bytes);

} // namespace platform
