// DrawingTest.cpp — the SDL renderer on a hand-built screen: headless screenshots, clipping, shapes,
// pictures, toggles, disabled buttons, the letterbox, and missing resources.
#include "FixtureScreen.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SdlRenderer.h"
#include "engine/LayoutLoader.h"
#include "game/core/Log.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

using namespace desktop;

namespace {

// Draws a fixture screen with SDL's software renderer and checks single pixels, pixel counts and
// log lines. Many tests save the tree to a PNG with Shot, load it back as a Picture and compare
// colours through Near. Others draw straight onto a surface in memory, to compare two drawings or
// to draw twice with one renderer. SetUp builds and lays out a fresh tree and starts collecting
// log lines, so a test that adds nodes must lay the tree out again before it draws.
struct Rgb {
    int r, g, b;
};

// Scales the 0 to 1 channels of the expected colour to bytes, rounding halves away from zero, and
// compares red, green and blue separately; alpha is ignored. A channel of 0.5 becomes 128, so the
// default tolerance accepts 125 to 131.
bool Near(Rgb a, ui::Color c, int tolerance = 3)
{
    auto byte = [](float v) { return int(std::lround(v * 255)); };
    return std::abs(a.r - byte(c.r)) <= tolerance && std::abs(a.g - byte(c.g)) <= tolerance
        && std::abs(a.b - byte(c.b)) <= tolerance;
}

// A decoded screenshot, read back as the PNG on disk.
class Picture {
public:
    explicit Picture(const std::string& path)
        : surface(IMG_Load(path.c_str()))
    {
        // Converts to one known 32-bit layout, whatever format the PNG was loaded in, because At
        // relies on it. The new surface is made before reset frees the old one; if the conversion
        // fails, the picture counts as not loaded.
        if (surface)
            surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    // Check this first: the methods below dereference the surface without a test of their own.
    bool Loaded() const { return surface != nullptr; }
    int W() const { return surface->w; }
    int H() const { return surface->h; }
    // The pitch is in bytes and may include padding, so the row is found by bytes before x indexes
    // 32-bit pixels. The bytes are then shifted out: 0xFFF0B414 gives 240, 180, 20. There is no
    // bounds check, so x and y must lie inside the picture.
    Rgb At(int x, int y) const
    {
        auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return { int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF) };
    }
    // The right and bottom edges are exclusive: { 60, 700, 120, 120 } covers x 60 to 179 and y 700
    // to 819, 14,400 pixels in all. The rectangle must lie within the picture, as At does not
    // check.
    int Count(ui::Rect r, ui::Color c, int tolerance = 12) const
    {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x)
                n += Near(At(x, y), c, tolerance);
        return n;
    }
    // Samples every second pixel in both directions, 360 x 640 of them for a full screen, so the
    // result is a lower bound on the number of distinct colours.
    std::size_t Colours() const
    {
        std::set<std::uint32_t> seen;
        for (int y = 0; y < H(); y += 2)
            for (int x = 0; x < W(); x += 2) {
                Rgb p = At(x, y);
                seen.insert(std::uint32_t(p.r << 16 | p.g << 8 | p.b));
            }
        return seen.size();
    }

private:
    SurfacePtr surface;
};

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseHeadlessDrivers();
        // Each line is copied into a string, since the view need not outlive the call. The lambda
        // holds this fixture's address, so TearDown must remove the sink before the fixture goes.
        sink = platform::Log::AddSink([this](std::string_view line) { log.emplace_back(line); });
        screen = fixture::BuildFixtureScreen();
        // Positions in these tests are in this 720 x 1280 space. Shot can ask for another output
        // size, but the tree is not laid out again for it.
        ui::LayoutTree(*screen, { 0, 0, 720, 1280 });
    }
    void TearDown() override { platform::Log::RemoveSink(sink); }

    // A failed save is recorded without stopping the test, and the path is returned all the same;
    // the caller's check of Loaded is what stops it. A later shot of the same name would use the
    // same path, so each test picks its own.
    std::string Shot(const std::string& name, int w = 720, int h = 1280, const AssetLocator& a = Assets())
    {
        std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
        EXPECT_TRUE(SaveTreeScreenshot(screen.get(), nullptr, path, w, h, a));
        return path;
    }
    static AssetLocator Assets() { return AssetLocator({ LETTERLOOM_FIXTURES_DIR, LETTERLOOM_ASSETS_DIR }); }
    // Counts lines, not occurrences: a line that contains the text twice still counts once.
    int LogLines(std::string_view part) const
    {
        int n = 0;
        for (const auto& line : log)
            n += line.find(part) != std::string::npos;
        return n;
    }

    int sink = 0;
    // Kept for the whole test and not cleared between drawings, so a message repeated by a second
    // drawing shows up as a count of 2.
    std::vector<std::string> log;
    std::unique_ptr<ui::Node> screen;
};

TEST_F(Drawing, ScreenshotIsThePngOfTheWholeScreen)
{
    Picture shot(Shot("fixture.png"));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(shot.W(), 720);
    EXPECT_EQ(shot.H(), 1280);
    EXPECT_GT(shot.Colours(), 200u); // Anti-aliased text and shapes, not a flat fill.
    EXPECT_TRUE(Near(shot.At(5, 5), fixture::Background));
    // Gold star, tinted from a white SVG; the PNG swatch keeps its own colours.
    EXPECT_GT(shot.Count({ 60, 700, 120, 120 }, ui::Color::FromBytes(240, 180, 20)), 2000);
    // The tolerance is wide and the count low, so the check asks only that a fair patch of the
    // swatch's orange is there.
    EXPECT_GT(shot.Count({ 200, 700, 120, 120 }, ui::Color::FromBytes(255, 153, 0), 40), 200);
    // Text was drawn: the title is dark blue pixels on the background.
    EXPECT_GT(shot.Count({ 0, 30, 720, 90 }, fixture::Blue, 20), 1500);
}

TEST_F(Drawing, RoundedCornersAndDisabledTint)
{
    Picture shot(Shot("shapes.png"));
    ASSERT_TRUE(shot.Loaded());
    using fixture::at::Panel;
    EXPECT_TRUE(Near(shot.At(int(Panel.x) + 10, int(Panel.y) + 55), fixture::Blue));
    EXPECT_TRUE(Near(shot.At(int(Panel.x) + 1, int(Panel.y) + 1), fixture::Background)); // Rounded off.
    EXPECT_TRUE(Near(shot.At(int(Panel.x + Panel.w) - 2, int(Panel.y + Panel.h) - 2), fixture::Background));
    // A soft edge: some pixels of the corner are neither the panel nor the background.
    int between = 0;
    // Walks the diagonal inwards from the corner of the panel's box, so it crosses the rounded
    // edge. Pixels within 8 of either plain colour are left out, and with a hard edge none would
    // remain.
    for (int i = 0; i < 28; ++i) {
        Rgb p = shot.At(int(Panel.x) + i, int(Panel.y) + i);
        between += !Near(p, fixture::Blue, 8) && !Near(p, fixture::Background, 8);
    }
    EXPECT_GT(between, 0);
    // The disabled button: green times the tint (0.6 each, alpha 0.6) over the background.
    using fixture::at::Disabled;
    ui::Color g = fixture::Green, bg = fixture::Background;
    // The tint scales green by 0.6 and its alpha weights the result by 0.6 again, so green counts
    // 0.6 x 0.6 = 0.36. The background keeps 1 - 0.6 = 0.4.
    ui::Color expected { bg.r * 0.4f + g.r * 0.36f, bg.g * 0.4f + g.g * 0.36f, bg.b * 0.4f + g.b * 0.36f, 1 };
    EXPECT_TRUE(Near(shot.At(int(Disabled.x) + 10, int(Disabled.y) + 55), expected, 4));
}

TEST_F(Drawing, TogglesShowTheirMarkOnlyWhileOn)
{
    Picture shot(Shot("toggles.png"));
    ASSERT_TRUE(shot.Loaded());
    const ui::Color white { 1, 1, 1, 1 };
    EXPECT_GT(shot.Count(fixture::at::ToggleOn, white, 10), 150);
    EXPECT_EQ(shot.Count(fixture::at::ToggleOff, white, 10), 0);
    // Without a mark child: filled when on, a ring when off.
    EXPECT_TRUE(Near(shot.At(625, 625), fixture::Blue));
    EXPECT_TRUE(Near(shot.At(685, 625), fixture::Background));
    // This point is on the ring itself, 23 pixels left of the empty spot checked above. The wide
    // tolerance allows for a line whose pixels may be partly blended with the background.
    EXPECT_TRUE(Near(shot.At(662, 625), fixture::Blue, 40));
}

TEST_F(Drawing, ScrollViewClipsItsRows)
{
    Picture shot(Shot("scroll.png"));
    ASSERT_TRUE(shot.Loaded());
    // Row 3 is in view; row 1 scrolled above the view and row 6 below it would show here unclipped.
    EXPECT_TRUE(Near(shot.At(500, 1000), fixture::Row));
    EXPECT_TRUE(Near(shot.At(560, 800), fixture::Background));
    EXPECT_TRUE(Near(shot.At(300, 1245), fixture::Background));
}

TEST_F(Drawing, TranslucentFillsBlendTheSameOnEitherPath)
{
    auto& veil = fixture::Add(*screen, "veil", { 0, 380, 720, 500 }); // Over buttons, toggles and pictures.
    fixture::Paint(veil, { 0.1f, 0.2f, 0.9f, 0.4f });
    ui::LayoutTree(*screen, { 0, 0, 720, 1280 });
    // Draws the same tree on a fresh surface each time. The only difference between the two runs
    // is whether the drawer is also given the surface through SetSoftwareTarget.
    auto draw = [&](bool direct) {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888));
        RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
        SdlRenderer drawer(renderer.get(), Assets());
        if (direct)
            drawer.SetSoftwareTarget(surface.get());
        drawer.Draw(screen.get(), nullptr);
        // SDL may queue drawing commands; presenting carries them out, so the surface is complete
        // before its pixels are read.
        SDL_RenderPresent(renderer.get());
        return surface;
    };
    SurfacePtr fast = draw(true), plain = draw(false);
    int worst = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            // The pitch is in bytes and a pixel takes four, so dividing by 4 turns the row offset
            // into a pixel index.
            Uint32 a = static_cast<const Uint32*>(fast->pixels)[y * fast->pitch / 4 + x];
            Uint32 b = static_cast<const Uint32*>(plain->pixels)[y * plain->pitch / 4 + x];
            // Blue, green and red in turn; the top byte is skipped because this format has no
            // alpha.
            for (int shift : { 0, 8, 16 })
                worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        }
    // The two paths may round a blend differently, so a step or two per channel is accepted.
    EXPECT_LE(worst, 2);
    // And the blend itself: 40 % of the veil over the background.
    Uint32 p = static_cast<const Uint32*>(fast->pixels)[400 * fast->pitch / 4 + 700];
    ui::Color bg = fixture::Background;
    // The veil's 0.1, 0.2 and 0.9 times its alpha of 0.4 give 0.04, 0.08 and 0.36, and the
    // background keeps 0.6. The point (700, 400) is inside the veil, which covers y 380 to 879.
    ui::Color expected { bg.r * 0.6f + 0.04f, bg.g * 0.6f + 0.08f, bg.b * 0.6f + 0.36f, 1 };
    EXPECT_TRUE(Near({ int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF) }, expected, 2));
}

// The same screen from its layout file (what `open DrawingFixture` shows with the fixtures as resources).
TEST_F(Drawing, TheFixtureLayoutDrawsLikeTheScreenBuiltInCode)
{
    std::ifstream in(LETTERLOOM_FIXTURES_DIR "/screens/DrawingFixture.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    auto loaded = app::BuildLayout(text.str(), "DrawingFixture", &problems);
    ASSERT_TRUE(loaded);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_TRUE(loaded->Find("list") && loaded->Find("list")->scrollView);
    loaded->Find("list")->scrollView->offset = { 0, 130 }; // Layouts do not set scroll positions.
    ui::LayoutTree(*loaded, { 0, 0, 720, 1280 });
    auto draw = [&](ui::Node& tree) {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888));
        RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
        SdlRenderer drawer(renderer.get(), Assets());
        drawer.SetSoftwareTarget(surface.get());
        drawer.Draw(&tree, nullptr);
        SDL_RenderPresent(renderer.get());
        return surface;
    };
    SurfacePtr fromFile = draw(*loaded), fromCode = draw(*screen);
    // No tolerance here: both trees go through the same drawing path, so any differing pixel means
    // that the trees themselves differ.
    int differing = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x)
            differing += static_cast<const Uint32*>(fromFile->pixels)[y * fromFile->pitch / 4 + x]
                != static_cast<const Uint32*>(fromCode->pixels)[y * fromCode->pitch / 4 + x];
    EXPECT_EQ(differing, 0);
}

TEST_F(Drawing, LetterboxKeepsTheShapeAndCentres)
{
    // The height already fits at scale 1, which leaves 1080 - 720 = 360 pixels, a bar of 180 on
    // each side. So x 185 is 5 pixels into the screen, and 180 + 70 is the screen's own x 70.
    Picture wide(Shot("wide.png", 1080, 1280));
    ASSERT_TRUE(wide.Loaded());
    Rgb bar = wide.At(10, 640);
    EXPECT_TRUE(bar.r == bar.g && bar.r < 60 && bar.b >= bar.r) << bar.r << "," << bar.g << "," << bar.b;
    EXPECT_TRUE(Near(wide.At(1070, 640), ui::Color::FromBytes(bar.r, bar.g, bar.b)));
    EXPECT_TRUE(Near(wide.At(185, 5), fixture::Background));
    EXPECT_TRUE(Near(wide.At(180 + 70, 475), fixture::Blue));

    // At scale 0.5 there are no bars: (35, 237) is the screen's (70, 474), and (250, 500) is (500,
    // 1000), the point in row 3 that the scroll test reads.
    Picture half(Shot("half.png", 360, 640));
    ASSERT_TRUE(half.Loaded());
    EXPECT_TRUE(Near(half.At(35, 237), fixture::Blue));
    EXPECT_TRUE(Near(half.At(250, 500), fixture::Row)); // Row 3 at half size.
}

TEST_F(Drawing, BarsAboveAndBelowCarryOnTheScreensEdgeColours)
{
    // A phone's page is taller than the screen: the screen sits at the bottom and the bar above takes
    // the colour drawn at the screen's top edge, dimmed with the screen under a translucent veil.
    Picture tall(Shot("tall.png", 720, 1600)); // The screen sits at y 320 to 1600.
    ASSERT_TRUE(tall.Loaded());
    Rgb inside = tall.At(5, 322), above = tall.At(5, 10);
    EXPECT_TRUE(Near(above, ui::Color::FromBytes(inside.r, inside.g, inside.b)))
        << above.r << "," << above.g << "," << above.b << " vs " << inside.r << "," << inside.g << ","
        << inside.b;
    EXPECT_TRUE(Near(tall.At(70, 320 + 475), fixture::Blue)); // The same spot as in the wide picture.

    ui::Node& veil = *screen->AddChild(std::make_unique<ui::Node>("Veil"));
    veil.image.emplace();
    veil.image->color = { 0, 0, 0, 0.5f };
    ui::LayoutTree(*screen, { 0, 0, 720, 1280 });
    // Set by hand after the layout pass, so that the veil covers the whole screen whatever
    // rectangle the pass gave a node with no placement of its own.
    veil.worldRect = { 0, 0, 720, 1280 };
    Picture dimmed(Shot("tall-dimmed.png", 720, 1600));
    ASSERT_TRUE(dimmed.Loaded());
    Rgb dimInside = dimmed.At(5, 322), dimAbove = dimmed.At(5, 10);
    // Shows first that the veil was drawn at all; without it, the comparison below would also pass
    // for two undimmed colours.
    EXPECT_LT(dimInside.r + dimInside.g + dimInside.b, inside.r + inside.g + inside.b);
    EXPECT_TRUE(Near(dimAbove, ui::Color::FromBytes(dimInside.r, dimInside.g, dimInside.b)));
}

TEST_F(Drawing, MissingAndBrokenPicturesAreLoggedOnceAndSkipped)
{
    auto& broken = fixture::Add(*screen, "broken", { 560, 700, 60, 60 });
    fixture::Paint(broken, { 1, 1, 1, 1 }).picture = "fixture_broken";
    auto& path = fixture::Add(*screen, "byPath", { 620, 700, 60, 60 });
    fixture::Paint(path, { 1, 1, 1, 1 }).picture = "icons/fixture_swatch.png";
    ui::LayoutTree(*screen, { 0, 0, 720, 1280 });

    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    {
        SdlRenderer drawer(renderer.get(), Assets());
        drawer.Draw(screen.get(), nullptr);
        // The second drawing is what tests "once": a renderer that forgot its failures would log
        // each of them again and the counts below would be 2.
        drawer.Draw(screen.get(), nullptr);
        EXPECT_EQ(drawer.Cached().pictures, 5u); // star, swatch twice (two sizes), wide, check mark.
    }
    EXPECT_EQ(LogLines("fixture_nowhere"), 1);
    EXPECT_EQ(LogLines("fixture_broken"), 1);
    EXPECT_EQ(LogLines("does not parse"), 1);
    EXPECT_EQ(LogLines("byPath"), 0);
    // Nothing is drawn in their place: the background shows.
    auto* pixels = static_cast<const Uint32*>(surface->pixels);
    auto at = [&](int x, int y) {
        Uint32 p = pixels[y * (surface->pitch / 4) + x];
        return Rgb { int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF) };
    };
    EXPECT_TRUE(Near(at(510, 730), fixture::Background));
    // The middle of the broken picture's box, 560 + 30 and 700 + 30; x 650 below is the middle of
    // the one given by its path.
    EXPECT_TRUE(Near(at(590, 730), fixture::Background));
    EXPECT_FALSE(Near(at(650, 730), fixture::Background)); // The picture given by its path.
}

TEST_F(Drawing, PicturesThatDeclareAnAbsurdSizeAreRefusedBeforeDecoding)
{
    // 312 bytes whose header says 60,000 x 60,000: decoded, it would take 14 GB.
    auto& bomb = fixture::Add(*screen, "bomb", { 560, 700, 60, 60 });
    fixture::Paint(bomb, { 1, 1, 1, 1 }).picture = "lists/gameshuge/Games/huge.png";
    auto& wide = fixture::Add(*screen, "wide", { 620, 700, 60, 60 });
    fixture::Paint(wide, { 1, 1, 1, 1 }).picture = "lists/gameshuge/Games/wide.svg";
    ui::LayoutTree(*screen, { 0, 0, 720, 1280 });

    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    {
        SdlRenderer drawer(renderer.get(), Assets());
        drawer.Draw(screen.get(), nullptr);
        drawer.Draw(screen.get(), nullptr);
    }
    EXPECT_EQ(LogLines("Picture 'lists/gameshuge/Games/huge.png' (lists/gameshuge/Games/huge.png) declares "
                       "60000 x 60000 pixels, more than 4096 x 4096; it is not drawn"),
        1);
    // 60,000 x 96 is 5.76 million pixels, fewer than the 16.8 million of 4096 x 4096, so this one
    // is refused for the length of a side, not for its area.
    EXPECT_EQ(LogLines("declares 60000 x 96 pixels"), 1);
    auto* pixels = static_cast<const Uint32*>(surface->pixels);
    for (int x : { 590, 650 }) {
        Uint32 p = pixels[730 * (surface->pitch / 4) + x];
        EXPECT_TRUE(
            Near(Rgb { int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF) }, fixture::Background))
            << x;
    }
}

TEST_F(Drawing, WithoutFontsLabelsAreSkippedWithOneLine)
{
    // Only the fixtures folder is searched here; the fonts are found through the assets folder
    // that Assets() adds.
    Picture shot(Shot("nofonts.png", 720, 1280, AssetLocator({ LETTERLOOM_FIXTURES_DIR })));
    ASSERT_TRUE(shot.Loaded());
    EXPECT_EQ(LogLines("Fonts: cannot read 'fonts/DejaVuSans.ttf'"), 1);
    EXPECT_EQ(shot.Count({ 0, 30, 720, 90 }, fixture::Blue, 20), 0); // No title.
    // Shapes do not depend on fonts, so the panel's fill must still be there.
    EXPECT_TRUE(
        Near(shot.At(int(fixture::at::Panel.x) + 140, int(fixture::at::Panel.y) + 55), fixture::Blue));
    EXPECT_GT(shot.Count({ 60, 700, 120, 120 }, ui::Color::FromBytes(240, 180, 20)), 2000); // Pictures still.
}

TEST_F(Drawing, BadScreenshotTargetsFailWithALine)
{
    EXPECT_FALSE(SaveTreeScreenshot(screen.get(), nullptr, "/nonexistent-dir/x.png", 720, 1280, Assets()));
    EXPECT_EQ(LogLines("Screenshot: cannot write '/nonexistent-dir/x.png'"), 1);
    // The folder exists this time, so the refusal comes from the zero width.
    EXPECT_FALSE(SaveTreeScreenshot(screen.get(), nullptr, "/tmp/x.png", 0, 1280, Assets()));
    EXPECT_EQ(LogLines("out of range"), 1);
}

} // namespace
