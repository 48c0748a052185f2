// PrototypeTellsTest.cpp — what the play screen draws for the player and what it keeps for the driver:
// the pause button's glyph, and the diagnostic lines that are rewritten but not drawn.
#include "../TestWorld.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SdlHandles.h"

#include <SDL2/SDL_image.h>
#include <filesystem>

using testworld::PlayWorld;

namespace {

// The sum of a pixel's channels: the glyph is white, its button a darker blue (dimmed under a panel).
int Light(const SDL_Surface& s, int x, int y)
{
    const auto* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
}

bool ShownOn(NewGameManager& m, std::string_view name)
{
    const ui::Node* n = m.GetNode().Find(name);
    return n && n->ActiveInHierarchy();
}

} // namespace

TEST_F(PlayWorld, DiagnosticLinesKeepTheirTextsButAreNotDrawn)
{
    NewGameManager& m = OpenPlay("tea", 3);
    Frame();
    for (ui::Label* label : { m.NetText, m.CountText }) {
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text.empty());
        EXPECT_EQ(label->color.a, 0.0f) << label->text;
    }
    EXPECT_TRUE(ShownOn(m, "NetText"));
    EXPECT_TRUE(ShownOn(m, "CountText"));
}

// The button shows what a tap on it does: two bars while the game runs, a triangle while it is paused.
TEST_F(PlayWorld, PauseButtonDrawsWhatATapDoes)
{
    NewGameManager& m = OpenPlay("tea", 3);
    Frame();
    ASSERT_NE(m.gamePlay, nullptr);
    desktop::UseHeadlessDrivers();
    const auto shot = [&](const char* name) {
        const std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
        EXPECT_TRUE(desktop::SaveScreenshot(engine, path));
        desktop::SurfacePtr surface(IMG_Load(path.c_str()));
        if (surface)
            surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        return surface;
    };
    const ui::Rect icon = m.gamePlay->worldRect;
    const int cy = static_cast<int>(icon.y + icon.h / 2);
    const int centre = static_cast<int>(icon.x + icon.w / 2);
    const int leftBar = static_cast<int>(icon.x + icon.w * 21 / 64);
    const int button = static_cast<int>(icon.x - 10); // Inside the round button, beside the glyph.

    const auto playing = shot("pause_playing.png");
    ASSERT_TRUE(playing);
    EXPECT_GT(Light(*playing, leftBar, cy), Light(*playing, button, cy) + 200);
    EXPECT_NEAR(Light(*playing, centre, cy), Light(*playing, button, cy), 30); // The gap between the bars.

    m.PauseGame();
    Frame();
    const auto paused = shot("pause_paused.png");
    ASSERT_TRUE(paused);
    EXPECT_GT(Light(*paused, centre, cy), Light(*paused, button, cy) + 60); // The triangle's body.
    desktop::ReleaseScreenshotRenderer();
}
