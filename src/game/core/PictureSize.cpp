// PictureSize.cpp — reading a PNG's IHDR and an SVG root's size, and the bound pictures are held to.
#include "game/core/PictureSize.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

    bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    std::uint32_t BigEndian32(std::string_view bytes, std::size_t at)
    {
        auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
        return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
    }

    DeclaredSize Unreadable(std::string problem)
    {
        DeclaredSize size;
        size.problem = std::move(problem);
        return size;
    }

    // The attribute text of the root <svg ...> start tag (between the name and its '>', the first one
    // outside a quoted value), or none. Comments are stepped over: one may quote markup.
    std::optional<std::string_view> RootTag(std::string_view text)
    {
        for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
            if (text.substr(at, 4) == "<!--") {
                at = text.find("-->", at + 4);
                if (at == std::string_view::npos)
                    return std::nullopt;
                continue;
            }
            std::size_t after = at + 4;
            if (text.substr(at, 4) != "<svg"
                || (after < text.size() && !IsBlank(text[after]) && text[after] != '>' && text[after] != '/'))
                continue; // Not the root ("<svgfoo" is another element).
            char quote = 0;
            for (std::size_t i = after; i < text.size(); ++i) {
                char c = text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    return text.substr(after, i - after);
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

    // The value of attribute `name` of a start tag's attribute text, or none.
    std::optional<std::string_view> AttributeValue(std::string_view tag, std::string_view name)
    {
        std::size_t i = 0;
        while (i < tag.size()) {
            while (i < tag.size() && (IsBlank(tag[i]) || tag[i] == '/'))
                ++i;
            std::size_t nameStart = i;
            while (i < tag.size() && !IsBlank(tag[i]) && tag[i] != '=')
                ++i;
            std::string_view attribute = tag.substr(nameStart, i - nameStart);
            while (i < tag.size() && IsBlank(tag[i]))
                ++i;
            if (i >= tag.size() || tag[i] != '=') {
                if (attribute.empty())
                    ++i; // Not an attribute; step over it.
                continue;
            }
            ++i;
            while (i < tag.size() && IsBlank(tag[i]))
                ++i;
            if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
                return std::nullopt; // Malformed: nothing after it can be trusted.
            char quote = tag[i++];
            std::size_t end = tag.find(quote, i);
            if (end == std::string_view::npos)
                return std::nullopt;
            if (attribute == name)
                return tag.substr(i, end - i);
            i = end + 1;
        }
        return std::nullopt;
    }

    // A number at the start of `text` (after blanks), and where it ends.
    std::optional<double> LeadingNumber(std::string_view& text)
    {
        while (!text.empty() && (IsBlank(text.front()) || text.front() == ','))
            text.remove_prefix(1);
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc())
            return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        return v;
    }

    // A width or height in pixels, units converted as the rasteriser does (96 per inch); a font-relative
    // unit counts generously. None for a per cent, no number, or one not above 0.
    std::optional<double> Length(std::string_view value)
    {
        auto number = LeadingNumber(value);
        if (!number || !(*number > 0))
            return std::nullopt;
        while (!value.empty() && IsBlank(value.back()))
            value.remove_suffix(1);
        struct Unit {
            std::string_view name;
            double pixels;
        };
        static constexpr Unit units[] = { { "px", 1 }, { "pt", 96.0 / 72 }, { "pc", 16 }, { "mm", 96 / 25.4 },
            { "cm", 96 / 2.54 }, { "in", 96 }, { "em", 16 }, { "ex", 16 } };
        if (value == "%")
            return std::nullopt;
        for (const Unit& u : units)
            if (value == u.name)
                return *number * u.pixels;
        return *number; // Plain user units are pixels.
    }

    std::string Number(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", v);
        return text;
    }

} // namespace

DeclaredSize ReadPngSize(std::string_view bytes)
{
    static constexpr unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin(), [](unsigned char a, char b) {
            return a == static_cast<unsigned char>(b);
        }))
        return Unreadable("is not a PNG");
    // Signature (8), then the first chunk: length (4), type (4), width (4), height (4), and 5 more bytes.
    if (bytes.size() < 24)
        return Unreadable("is a PNG cut short before its size");
    if (BigEndian32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR")
        return Unreadable("is a PNG without its IHDR header first");
    const std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return Unreadable("is a PNG that declares an impossible size (" + std::to_string(w) + " x "
            + std::to_string(h) + ")");
    DeclaredSize size;
    size.readable = true;
    size.width = w;
    size.height = h;
    return size;
}

DeclaredSize ReadSvgSize(std::string_view text)
{
    std::optional<std::string_view> tag = RootTag(text);
    if (!tag)
        return Unreadable("has no <svg> element");
    DeclaredSize size;
    size.readable = true;
    if (auto w = AttributeValue(*tag, "width"))
        size.width = Length(*w).value_or(0);
    if (auto h = AttributeValue(*tag, "height"))
        size.height = Length(*h).value_or(0);
    if (auto box = AttributeValue(*tag, "viewBox")) {
        std::string_view rest = *box;
        auto x = LeadingNumber(rest), y = LeadingNumber(rest);
        auto w = LeadingNumber(rest), h = LeadingNumber(rest);
        if (x && y && w && h && *w > 0 && *h > 0) {
            if (size.width == 0)
                size.width = *w;
            if (size.height == 0)
                size.height = *h;
        }
    }
    return size;
}

bool IsSvgPath(std::string_view path)
{
    if (path.size() < 4)
        return false;
    std::string_view tail = path.substr(path.size() - 4);
    return std::equal(tail.begin(), tail.end(), ".svg",
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::optional<std::string> PictureRefusal(std::string_view path, std::string_view bytes)
{
    DeclaredSize size = IsSvgPath(path) ? ReadSvgSize(bytes) : ReadPngSize(bytes);
    if (!size.readable)
        return IsSvgPath(path) ? std::nullopt : std::optional<std::string>(size.problem);
    // Written so that a size that is not a number (an SVG's "inf" or "nan") is refused as well.
    if (!(size.width <= MaxPictureSide && size.height <= MaxPictureSide))
        return "declares " + Number(size.width) + " x " + Number(size.height) + " pixels, more than "
            + Number(MaxPictureSide) + " x " + Number(MaxPictureSide);
    return std::nullopt;
}

} // namespace platform
