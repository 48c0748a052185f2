// MenuBench.cpp — the main menu: loading "MainMenu" (word list read included) to its first drawn frame,
// and opening the level page on a 3,000-level list (3,000 buttons made, the first page built and drawn).
#include "GeneratedWordList.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SdlHandles.h"
#include "backends/desktop/SdlRenderer.h"
#include "backends/store/MemoryPreferenceStore.h"
#include "engine/Engine.h"
#include "game/content/GlobalData.h"
#include "game/content/WordsJson.h"
#include "game/core/FileResourceStore.h"
#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"
#include "game/core/Platform.h"
#include "game/core/Settings.h"
#include "game/menus/GameMenu.h"
#include "game/menus/MenuScreens.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The game's services in-process: a memory store, the packaged assets (a generated word list first when
// asked for), the engine as the screen service, and a software canvas of the reference size.
class MenuBenchWorld {
public:
    explicit MenuBenchWorld(int generatedLevels)
        : root(fs::temp_directory_path() / ("ll-menu-bench-" + std::to_string(::getpid())))
    {
        std::vector<fs::path> roots;
        if (generatedLevels > 0) {
            fs::create_directories(root / "Words_lists");
            std::ofstream(root / WordsJson::ResourcePath, std::ios::binary)
                << bench::GenerateWordList(generatedLevels);
            roots.push_back(root);
        }
        roots.emplace_back(LETTERLOOM_ASSETS_DIR);
        store = std::make_unique<platform::FileResourceStore>(roots);
        store->GetText(WordsJson::ResourcePath); // The store keeps the bytes, as in the game.
        desktop::UseHeadlessDrivers();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        Install();
        RegisterMenuScreens();
        platform::Log::RemoveAllSinks(); // Quiet: the menu's lines would only cost console time.
    }
    ~MenuBenchWorld()
    {
        engine.reset();
        platform::DiscardPostedWork();
        platform::Install({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A fresh engine with a fresh store, as at a first start.
    void Reset()
    {
        engine.reset();
        ui::Node::FlushDestroyed();
        prefs = std::make_unique<platform::MemoryPreferenceStore>();
        engine = std::make_unique<app::Engine>();
        app::SetTheEngine(engine.get());
        platform::GameTime::Reset();
        Install();
    }
    // Loads the menu and runs its first frame: creation, start (word list read), layout.
    void LoadMenu()
    {
        engine->Load("MainMenu");
        engine->RunFrame(1.0 / 60, true);
    }
    void Draw(desktop::SdlRenderer& drawer)
    {
        engine->Layout();
        drawer.Draw(engine->Root(), &engine->OverlayRoot());
    }
    std::unique_ptr<desktop::SdlRenderer> NewDrawer()
    {
        auto drawer = std::make_unique<desktop::SdlRenderer>(renderer.get());
        drawer->SetSoftwareTarget(surface.get());
        return drawer;
    }
    app::Engine& Engine() { return *engine; }

private:
    void Install()
    {
        platform::Services s;
        s.prefs = prefs.get();
        s.resources = store.get();
        s.screens = engine.get();
        s.settings = &settings;
        platform::Install(s);
    }
    fs::path root;
    std::unique_ptr<platform::FileResourceStore> store;
    std::unique_ptr<platform::MemoryPreferenceStore> prefs
        = std::make_unique<platform::MemoryPreferenceStore>();
    std::unique_ptr<app::Engine> engine = std::make_unique<app::Engine>();
    platform::Settings settings;
    desktop::SurfacePtr surface;
    desktop::RendererPtr renderer;
};

MenuBenchWorld& World(int generatedLevels)
{
    static MenuBenchWorld packaged(0);
    static MenuBenchWorld generated(3000);
    return generatedLevels > 0 ? generated : packaged;
}

// From the load request to the first drawn frame, with the packaged 2,000-level list. Cold: the
// renderer's text and picture caches start empty (the menu's first showing after the splash draws the
// logo and fonts anew in a fresh cache). Warm: they are kept, as when coming back from a level.
void LoadMainMenuToFirstDrawnFrame(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    MenuBenchWorld& world = World(0);
    auto kept = world.NewDrawer();
    for (auto _ : state) {
        state.PauseTiming();
        world.Reset();
        std::unique_ptr<desktop::SdlRenderer> fresh;
        if (!warm)
            fresh = world.NewDrawer();
        state.ResumeTiming();
        world.LoadMenu();
        world.Draw(warm ? *kept : *fresh);
        state.PauseTiming();
        fresh.reset(); // Freeing cached textures is not part of the load.
        state.ResumeTiming();
    }
    state.SetLabel(warm ? "warm caches" : "cold caches");
}
BENCHMARK(LoadMainMenuToFirstDrawnFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The levels control on a 3,000-level list: the page's controller makes 3,000 buttons and builds the
// first page; then the next frame (the page's first, which builds the page again) and its drawing.
void OpenLevelSelection3000(benchmark::State& state)
{
    MenuBenchWorld& world = World(3000);
    auto drawer = world.NewDrawer();
    for (auto _ : state) {
        state.PauseTiming();
        world.Reset();
        world.LoadMenu();
        world.Draw(*drawer);
        if (GlobalData::levels.size() != 3000)
            state.SkipWithError("the generated list did not load");
        state.ResumeTiming();
        GameMenu::Instance->LoadLevel();
        world.Engine().RunFrame(1.0 / 60, true);
        world.Draw(*drawer);
    }
}
BENCHMARK(OpenLevelSelection3000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// One frame of the menu with the 3,000-level page open (controllers, routines, layout, no drawing):
// what the page's parked buttons cost every frame.
void MenuFrameWithLevelPage3000(benchmark::State& state)
{
    MenuBenchWorld& world = World(3000);
    world.Reset();
    world.LoadMenu();
    GameMenu::Instance->LoadLevel();
    world.Engine().RunFrame(1.0 / 60, true);
    for (auto _ : state)
        world.Engine().RunFrame(1.0 / 60, true);
}
BENCHMARK(MenuFrameWithLevelPage3000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
