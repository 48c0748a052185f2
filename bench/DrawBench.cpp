// DrawBench.cpp — drawing with the software renderer at 720 x 1280: one frame (layout + draw) of a busy
// screen with warm caches, and the first drawn frame of a screen from cold caches.
#include "../tests/unit/desktop/FixtureScreen.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SdlRenderer.h"
#include "engine/LayoutLoader.h"
#include "game/core/FileResourceStore.h"
#include "game/core/Platform.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// The same size as the surface in MakeCanvas and the one passed to SaveTreeScreenshot; the three
// have to change together.
constexpr ui::Rect Screen { 0, 0, 720, 1280 };

// The packaged assets through the game's resource store, plus the fixture icons.
class Resources {
public:
    // The driver choice comes before SDL_InitSubSystem because SDL reads the hint while it starts
    // video; set afterwards, it would not affect the running driver. The installed services point
    // at this object's own store, so the object has to outlive every lookup made through them.
    Resources()
        : store({ LETTERLOOM_ASSETS_DIR })
    {
        platform::Services services = platform::Current();
        services.resources = &store;
        platform::Install(services);
        desktop::UseHeadlessDrivers();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    // The fixture folder path is made by joining adjacent string literals, so
    // LETTERLOOM_ASSETS_DIR must be defined as a literal, not as a variable.
    static desktop::AssetLocator Locator()
    {
        return desktop::AssetLocator({ LETTERLOOM_ASSETS_DIR "/../tests/fixtures", LETTERLOOM_ASSETS_DIR });
    }

private:
    platform::FileResourceStore store;
};

// The first caller does the setup and later calls cost next to nothing, so each benchmark can run
// alone or in any order.
void UseResources() { static Resources resources; }

// Members are destroyed in reverse order, so the renderer goes before the surface it draws into.
// Keep the surface declared first.
struct Canvas {
    desktop::SurfacePtr surface;
    desktop::RendererPtr renderer;
};

// The software renderer writes straight into the surface's pixels, so no window is needed.
Canvas MakeCanvas()
{
    Canvas c;
    c.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888));
    c.renderer.reset(SDL_CreateSoftwareRenderer(c.surface.get()));
    return c;
}

// Something like the play screen at its busiest: a header with icons, a wrapped meaning, three answer
// rows, seven letter tiles, control buttons with icons and labels, a grid of level buttons, and the
// fixture's mix of pictures and controls under it all.
std::unique_ptr<ui::Node> BuildBusyScreen()
{
    using namespace fixture;
    auto root = BuildFixtureScreen();
    auto& board = Fill(*root, "board");
    // An alpha of 235 out of 255 leaves the board slightly see-through, so it is blended over what
    // lies below.
    Paint(board, ui::Color::FromBytes(39, 50, 92, 235));
    auto& header = Add(board, "header", { 0, 0, 720, 110 });
    Paint(header, ui::Color::FromBytes(30, 38, 70));
    Write(Add(header, "levelText", { 200, 20, 320, 70 }), "Level 128", 44, { 1, 1, 1, 1 }).style
        = ui::FontStyle::Bold;
    const char* icons[] = { "UI_Icon_Pause", "UI_Icon_SoundOn", "UI_Icon_Home" };
    for (int i = 0; i < 3; ++i) {
        // The last icon is pushed 380 further right: the three start at x = 20, 130 and 620, and
        // the last ends at 716, just inside the 720 width.
        auto& b = Add(header, std::string("icon") + std::to_string(i),
            { 20.0f + i * 110 + (i == 2 ? 380 : 0), 10, 96, 96 });
        Paint(b, ui::Color::FromBytes(255, 180, 70), 24);
        b.button.emplace();
        Paint(Add(b, "glyph", { 18, 18, 60, 60 }), { 1, 1, 1, 1 }).picture = icons[i];
    }
    auto& meaning = Add(board, "answerMeaning", { 40, 130, 640, 170 });
    Paint(meaning, ui::Color::FromBytes(255, 255, 255, 230), 20);
    Write(meaning,
        "<b>TEA</b>: a hot drink made by pouring boiling water on dried leaves; also a light afternoon meal.",
        32, { 0.15f, 0.15f, 0.2f, 1 }, ui::Align::TopLeft);
    const char* words[] = { "TEA", "EAT", "ATE" };
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 5; ++i) {
            // Slots are numbered across the rows, so row 1, column 2 is "answer7" at x = 315, y =
            // 440.
            auto& slot = Add(board, "answer" + std::to_string(row * 5 + i),
                { 95.0f + i * 110, 330.0f + row * 110, 96, 96 });
            Paint(slot, ui::Color::FromBytes(255, 255, 255), 18);
            // The words have three letters, so columns 3 and 4 stay blank. Without this check,
            // column 4 would read past the end of the literal.
            if (i < 3)
                Write(slot, std::string(1, words[row][i]), 56, ui::Color::FromBytes(39, 50, 92)).style
                    = ui::FontStyle::Bold;
        }
    for (int i = 0; i < 7; ++i) {
        auto& tile = Add(board, "question" + std::to_string(i), { 20.0f + i * 100, 700, 90, 90 });
        Paint(tile, ui::Color::FromBytes(255, 180, 70), 20);
        tile.button.emplace();
        // Tile 3, the "S", is the only one whose button is not interactable, so the frame holds
        // both states.
        tile.button->interactable = i != 3;
        Write(tile, std::string(1, "TEASLOR"[i]), 54, ui::Color::FromBytes(39, 50, 92)).style
            = ui::FontStyle::Bold;
    }
    const char* controls[][2]
        = { { "hintButton", "Hint" }, { "shuffleButton", "Shuffle" }, { "meaningsButton", "Meanings" } };
    for (int i = 0; i < 3; ++i) {
        auto& b = Add(board, controls[i][0], { 30.0f + i * 230, 820, 200, 110 });
        Paint(b, ui::Color::FromBytes(61, 74, 130), 28);
        b.button.emplace();
        Paint(Add(b, "icon", { 20, 25, 60, 60 }), { 1, 1, 1, 1 }).picture = "UI_Icon_Hint";
        Write(Add(b, "label", { 80, 0, 120, 110 }), controls[i][1], 30, { 1, 1, 1, 1 });
    }
    // The 640 x 320 area fits the fifteen cells exactly: five columns of 120 with four gaps of 10
    // make 640, and three rows of 100 with two gaps make 320. A change to the cell size, spacing
    // or count has to keep this in step.
    auto& levels = Add(board, "btnContent", { 40, 950, 640, 320 });
    levels.gridLayout.emplace();
    levels.gridLayout->cellSize = { 120, 100 };
    levels.gridLayout->spacing = { 10, 10 };
    const char* status[] = { "Level_Status_Won", "Level_Status_Open", "Level_Status_Locked" };
    for (int i = 0; i < 15; ++i) {
        // Every cell is added at 0, 0 and relies on the grid layout for its place.
        auto& b = Add(levels, "level" + std::to_string(i), { 0, 0, 120, 100 });
        Paint(b, ui::Color::FromBytes(255, 255, 255, 40), 16);
        b.button.emplace();
        // The remainder cycles through the three pictures, so each status appears on five buttons.
        Paint(Add(b, "imgStatus", { 8, 20, 48, 48 }), { 1, 1, 1, 1 }).picture = status[i % 3];
        Write(Add(b, "txtLevel", { 56, 10, 60, 50 }), std::to_string(i + 1), 34, { 1, 1, 1, 1 }).style
            = ui::FontStyle::Bold;
        // The product is taken before the remainder: the second button shows 7% and the fifteenth
        // 98%, so the labels differ and stay below 100.
        Write(Add(b, "txtPercent", { 56, 55, 60, 35 }), std::to_string(i * 7 % 100) + "%", 22,
            { 1, 1, 1, 0.8f });
    }
    return root;
}

// Counts the node itself plus all its descendants by recursion, so a leaf gives 1.
std::size_t CountNodes(const ui::Node& n)
{
    std::size_t count = 1;
    for (const auto& c : n.Children())
        count += CountNodes(*c);
    return count;
}

// Sorts the caller's samples in place, so their frame order is lost. With no samples it sets no
// counters, which also keeps ms.back() off an empty vector.
void ReportPercentiles(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    // Takes the sample at q times the count, rounded down and capped at the last index. With 2,000
    // samples p99 is index 1980; with 50 it is index 49 and with 30 index 29, so in those short
    // runs p99 equals the maximum.
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}

// One frame of a busy screen: layout of both trees and the draw, caches warm as in play.
void BusyScreenFrame(benchmark::State& state)
{
    UseResources();
    Canvas canvas = MakeCanvas();
    // Declared after the canvas so that it is destroyed first, as it is given a bare pointer to
    // the canvas's renderer. The fixture locator is passed because the busy screen names fixture
    // icons.
    desktop::SdlRenderer drawer(canvas.renderer.get(), Resources::Locator());
    drawer.SetSoftwareTarget(canvas.surface.get());
    auto screen = BuildBusyScreen();
    ui::Node overlay("overlays");
    // One untimed layout and draw fills the caches, so the first sample is not a cold one.
    ui::LayoutTree(*screen, Screen);
    drawer.Draw(screen.get(), &overlay);
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = Clock::now();
        ui::LayoutTree(*screen, Screen);
        ui::LayoutTree(overlay, Screen);
        drawer.Draw(screen.get(), &overlay);
        SDL_RenderPresent(canvas.renderer.get());
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // With UseManualTime the reported time is the value passed here, so storing the sample
        // below is not counted.
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    ReportPercentiles(state, ms);
    // Counts the screen's tree only; the overlay root is left out.
    state.counters["nodes"] = double(CountNodes(*screen));
}
// The fixed iteration count gives each run the same number of samples, which keeps the percentiles
// comparable between runs.
BENCHMARK(BusyScreenFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

// The shipped main menu, drawn frame after frame.
void MainMenuFrame(benchmark::State& state)
{
    UseResources();
    auto screen = app::LoadScreenLayout("MainMenu");
    if (!screen) {
        state.SkipWithError("no MainMenu layout");
        return;
    }
    Canvas canvas = MakeCanvas();
    // No locator is passed, so the renderer uses its default one; the fixture folder is not named
    // here.
    desktop::SdlRenderer drawer(canvas.renderer.get());
    drawer.SetSoftwareTarget(canvas.surface.get());
    ui::LayoutTree(*screen, Screen);
    // An untimed draw to warm the caches, as in the busy frame.
    drawer.Draw(screen.get(), nullptr);
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = Clock::now();
        ui::LayoutTree(*screen, Screen);
        drawer.Draw(screen.get(), nullptr);
        // The clock covers layout and Draw; this loop does not call SDL_RenderPresent.
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    ReportPercentiles(state, ms);
}
BENCHMARK(MainMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

// From nothing to a drawn frame: the layout built, a renderer with empty caches (fonts opened, text
// rendered, pictures rasterised) and the draw. SDL video itself is already up (about a millisecond
// with the dummy driver, once per process).
void FirstDrawnFrame(benchmark::State& state, const char* screenName)
{
    UseResources();
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = Clock::now();
        auto screen = app::LoadScreenLayout(screenName);
        if (!screen) {
            state.SkipWithError("no layout");
            return;
        }
        // Creating the surface and the renderer falls inside the timed part.
        Canvas canvas = MakeCanvas();
        {
            // The clock is read inside this block, so freeing the drawer, and after it the canvas
            // and the tree, is not timed. The block also ends the drawer before the renderer it
            // was given.
            desktop::SdlRenderer drawer(canvas.renderer.get());
            drawer.SetSoftwareTarget(canvas.surface.get());
            ui::LayoutTree(*screen, Screen);
            drawer.Draw(screen.get(), nullptr);
            SDL_RenderPresent(canvas.renderer.get());
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            ms.push_back(seconds * 1000);
        }
    }
    ReportPercentiles(state, ms);
}
// The capture passes the layout name as screenName and gives each screen its own entry in the
// results.
BENCHMARK_CAPTURE(FirstDrawnFrame, Splash, "Splash")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(FirstDrawnFrame, MainMenu, "MainMenu")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The main menu's first frame in a running game: the renderer has drawn the splash screen before, so
// what the two share (fonts, the backdrop) is cached, as after the real screen change.
void MainMenuAfterSplash(benchmark::State& state)
{
    UseResources();
    std::vector<double> ms;
    for (auto _ : state) {
        // A new canvas and drawer in each iteration mean that only the splash drawn below has
        // filled the caches. Moved out of the loop, they would let later iterations find the
        // menu's own entries there.
        Canvas canvas = MakeCanvas();
        desktop::SdlRenderer drawer(canvas.renderer.get());
        drawer.SetSoftwareTarget(canvas.surface.get());
        auto splash = app::LoadScreenLayout("Splash");
        if (!splash) {
            state.SkipWithError("no Splash layout");
            return;
        }
        ui::LayoutTree(*splash, Screen);
        drawer.Draw(splash.get(), nullptr);
        // The clock starts once the splash has been drawn, so the sample covers loading, layout,
        // drawing and presenting of the menu alone.
        auto start = Clock::now();
        auto menu = app::LoadScreenLayout("MainMenu");
        if (!menu) {
            state.SkipWithError("no MainMenu layout");
            return;
        }
        ui::LayoutTree(*menu, Screen);
        drawer.Draw(menu.get(), nullptr);
        SDL_RenderPresent(canvas.renderer.get());
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    ReportPercentiles(state, ms);
}
BENCHMARK(MainMenuAfterSplash)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A whole headless screenshot of the busy screen, PNG encoding and writing included.
void BusyScreenshot(benchmark::State& state)
{
    UseResources();
    auto screen = BuildBusyScreen();
    // Runs before the loop, so this layout is not in the measured time.
    ui::LayoutTree(*screen, Screen);
    // Each iteration writes to this one path, and the file is removed once after the loop.
    std::string path = "/tmp/letterloom-drawbench.png";
    for (auto _ : state)
        if (!desktop::SaveTreeScreenshot(screen.get(), nullptr, path, 720, 1280, Resources::Locator()))
            state.SkipWithError("screenshot failed");
    std::remove(path.c_str());
}
BENCHMARK(BusyScreenshot)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
