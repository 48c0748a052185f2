// PictureSizeTest.cpp — the declared size of PNGs and SVGs, read before decoding, and what is refused.
#include "game/core/PictureSize.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>

namespace {

// The signature and an IHDR chunk declaring w x h (CRC not checked by the reader: zeros).
std::string PngHeader(std::uint32_t w, std::uint32_t h)
{
    // The signature is exactly eight bytes. The offsets used by the cases below count from its
    // end.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // Appends the highest byte first, so 4097, which is 0x1001, becomes 00 00 10 01.
    auto be32 = [&png](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xFF);
    };
    // The chunk's data is 13 bytes long: four for each of the two sizes and five more. With the
    // signature before it, the type starts at offset 12, the width at 16 and the height at 20.
    be32(13);
    png += "IHDR";
    be32(w);
    be32(h);
    // The length is given because the literal holds zero bytes. Built from the bare literal, the
    // string would stop after two bytes and the chunk would be shorter than it declares.
    png += std::string("\x08\x06\x00\x00\x00", 5);
    png += std::string(4, '\0');
    return png;
}

// Reads the whole file in binary mode. A file that cannot be opened gives an empty string and no
// error here, so a wrong path shows up only in the check that uses the bytes.
std::string Fixture(const std::string& path)
{
    std::ifstream in(std::string(LETTERLOOM_FIXTURES_DIR) + "/" + path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

struct RefusalCase {
    const char* what;
    std::string path;
    std::string bytes;
    const char* refusal; // A part of the refusal's text, or nullptr when the picture may be decoded.
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase. Without it a failing case would be printed as a dump of the object's raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

class PictureRefusalTable : public ::testing::TestWithParam<RefusalCase> { };

// One body serves both outcomes: a null refusal in the table means that no text may come back, and
// otherwise the text must contain the given part.
TEST_P(PictureRefusalTable, RefusesWhatCannotBeReadOrIsTooBig)
{
    const RefusalCase& c = GetParam();
    auto refusal = platform::PictureRefusal(c.path, c.bytes);
    if (!c.refusal)
        EXPECT_FALSE(refusal) << c.what << ": " << refusal.value_or("");
    else {
        // This must be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_NE(refusal->find(c.refusal), std::string::npos) << c.what << ": " << *refusal;
    }
}

// The bound applies to each side, not to the area: 4097 x 16 is only 65552 pixels and is still
// refused. The PNG cut to 20 bytes ends right after its width, so its height is missing. For SVG
// an inch counts as 96 pixels, so 100in gives 9600, and a viewBox decides only when no usable
// width and height are given.
INSTANTIATE_TEST_SUITE_P(Table, PictureRefusalTable,
    ::testing::Values(
        //         what                  path        bytes                           refusal
        RefusalCase {
            "packaged PNG", "icons/fixture_swatch.png", Fixture("icons/fixture_swatch.png"), nullptr },
        RefusalCase { "at the bound", "a.png", PngHeader(4096, 4096), nullptr },
        RefusalCase {
            "one over", "a.png", PngHeader(4097, 16), "declares 4097 x 16 pixels, more than 4096 x 4096" },
        RefusalCase { "the 312-byte bomb", "Games/huge.png", Fixture("lists/gameshuge/Games/huge.png"),
            "declares 60000 x 60000 pixels" },
        RefusalCase { "cut in its size", "a.png", PngHeader(60000, 60000).substr(0, 20), "cut short" },
        RefusalCase { "only a signature", "a.png", PngHeader(1, 1).substr(0, 8), "cut short" },
        RefusalCase { "empty", "a.png", "", "is not a PNG" },
        RefusalCase { "a GIF named .png", "a.png", "GIF89a\x60\xea\x60\xea", "is not a PNG" },
        RefusalCase { "zero width", "a.png", PngHeader(0, 10), "impossible size" },
        RefusalCase { "other chunk first", "a.png",
            [] {
                std::string png = PngHeader(10, 10);
                // Offset 12 is the chunk type, after 8 signature bytes and 4 length bytes. The new
                // type is just as long, so the sizes stay where they were and only the type is
                // wrong.
                png.replace(12, 4, "tEXt");
                return png;
            }(),
            "without its IHDR" },
        RefusalCase { "packaged SVG", "icons/x.svg", Fixture("icons/fixture_star.svg"), nullptr },
        RefusalCase { "SVG, huge width", "x.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="60000" height="96">)",
            "declares 60000 x 96 pixels" },
        RefusalCase {
            "SVG, huge in inches", "x.SVG", "<svg width='100in' height='1in'/>", "declares 9600 x 96" },
        RefusalCase { "SVG, huge viewBox only", "x.svg", R"(<?xml version="1.0"?><!-- <svg width="1"> -->
<svg viewBox="0,0 1e6 20">)",
            "declares 1000000 x 20" },
        RefusalCase { "SVG, small size, big viewBox", "x.svg",
            R"(<svg width="96" height="96" viewBox="0 0 9000 9000">)", nullptr },
        RefusalCase {
            "SVG in per cents", "x.svg", R"(<svg width="100%" height="100%" viewBox="0 0 24 24">)", nullptr },
        RefusalCase { "SVG, endless", "x.svg", R"(<svg width="inf" height="10">)", "more than" },
        RefusalCase { "SVG, no root", "x.svg", "this is not a picture <svg", nullptr }),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names.
        // "SVG, endless" becomes "SVG__endless", so two texts that differ only in punctuation
        // would collide.
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(PictureSize, ReadsWhatTheHeaderDeclares)
{
    platform::DeclaredSize png = platform::ReadPngSize(Fixture("lists/gameshuge/Games/huge.png"));
    ASSERT_TRUE(png.readable) << png.problem;
    EXPECT_EQ(png.width, 60000);
    EXPECT_EQ(png.height, 60000);
    // The few bytes on disk stand against 3.6 billion declared pixels, which is why the declared
    // size is what has to be checked and not the file's length.
    EXPECT_EQ(Fixture("lists/gameshuge/Games/huge.png").size(), 312u);

    // A quoted '>' does not end the root tag; an attribute named like another one is not taken for it.
    platform::DeclaredSize svg
        = platform::ReadSvgSize(R"(<svg data-x="a>b" stroke-width="9999" width="2cm" height='48px'>)");
    ASSERT_TRUE(svg.readable);
    // A centimetre is 96 / 2.54 pixels, so 2cm is about 75.59.
    EXPECT_NEAR(svg.width, 75.59, 0.01);
    EXPECT_EQ(svg.height, 48);
    // The root's name has to match as a whole; a tag that merely begins with "svg" is no SVG root.
    EXPECT_FALSE(platform::ReadSvgSize("<svgx width='1'>").readable);
}

} // namespace
