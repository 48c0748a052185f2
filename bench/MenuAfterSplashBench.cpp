// MenuAfterSplashBench.cpp — loading "MainMenu" the way the game first does it: after the splash screen,
// drawn by the renderer that drew the splash (the window's, or the headless screenshot canvas), whose
// caches hold what the two screens share (the backdrop, the logo, the fonts).
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SdlHandles.h"
#include "backends/desktop/SdlRenderer.h"
#include "backends/store/MemoryPreferenceStore.h"
#include "engine/Engine.h"
#include "game/content/WordsJson.h"
#include "game/core/FileResourceStore.h"
#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"
#include "game/core/Platform.h"
#include "game/core/Settings.h"
#include "game/menus/MenuScreens.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The game's services in-process over the packaged assets, a fresh engine and store per start, and a
// software canvas of the reference size.
class SplashWorld {
public:
    SplashWorld()
        : store({ LETTERLOOM_ASSETS_DIR })
    {
        store.GetText(WordsJson::ResourcePath); // The store keeps the bytes, as in the game.
        desktop::UseHeadlessDrivers();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        RegisterMenuScreens();
        platform::Log::RemoveAllSinks(); // Quiet: the menu's lines would only cost console time.
    }
    ~SplashWorld()
    {
        engine.reset();
        platform::DiscardPostedWork();
        platform::Install({});
    }

    // A first start: fresh engine, store and renderer caches, and the splash screen drawn once.
    std::unique_ptr<desktop::SdlRenderer> StartWithSplash()
    {
        engine.reset();
        ui::Node::FlushDestroyed();
        prefs = std::make_unique<platform::MemoryPreferenceStore>();
        engine = std::make_unique<app::Engine>();
        app::SetTheEngine(engine.get());
        platform::GameTime::Reset();
        platform::Services s;
        s.prefs = prefs.get();
        s.resources = &store;
        s.screens = engine.get();
        s.settings = &settings;
        platform::Install(s);
        auto drawer = std::make_unique<desktop::SdlRenderer>(renderer.get());
        drawer->SetSoftwareTarget(surface.get());
        engine->Load("Splash");
        engine->RunFrame(1.0 / 60, true);
        Draw(*drawer);
        return drawer;
    }
    // The splash's own request, taking effect: the menu is built, its first frame runs (the word list
    // is read), and it is laid out and drawn.
    void LoadMenuAndDraw(desktop::SdlRenderer& drawer)
    {
        engine->Load("MainMenu");
        engine->RunFrame(1.0 / 60, true);
        Draw(drawer);
    }
    bool MenuIsUp() const { return engine && engine->Root() && engine->Root()->Name() == "MainMenu"; }

private:
    void Draw(desktop::SdlRenderer& drawer)
    {
        engine->Layout();
        drawer.Draw(engine->Root(), &engine->OverlayRoot());
    }

    platform::FileResourceStore store;
    std::unique_ptr<platform::MemoryPreferenceStore> prefs;
    std::unique_ptr<app::Engine> engine;
    platform::Settings settings;
    desktop::SurfacePtr surface;
    desktop::RendererPtr renderer;
};

void LoadMainMenuAfterSplash(benchmark::State& state)
{
    static SplashWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawer = world.StartWithSplash();
        state.ResumeTiming();
        world.LoadMenuAndDraw(*drawer);
        state.PauseTiming();
        if (!world.MenuIsUp())
            state.SkipWithError("the main menu did not come up");
        drawer.reset(); // Freeing the cached textures is not part of the load.
        state.ResumeTiming();
    }
}
BENCHMARK(LoadMainMenuAfterSplash)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
