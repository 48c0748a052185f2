// PlayBench.cpp — the play screen: setting up a level (SetFindingWordGame, board built) and one frame
// of the screen in play (update, routines, layout and software drawing at 720 x 1280, and in a real
// window on the software path).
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
#include "game/play/NewGameManager.h"
#include "game/play/NewLetterSlot.h"
#include "game/play/PlayScreen.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The game's services in-process over the packaged assets (the 2,000-level list), with the play
// screen open on one level and a software canvas of the reference size. With `realDisplay` SDL video
// starts on the display of the environment (for the window cases) instead of the dummy driver; one
// process holds one world, so the window cases run in a process of their own.
class PlayBenchWorld {
public:
    explicit PlayBenchWorld(bool realDisplay = false)
        : store({ LETTERLOOM_ASSETS_DIR })
    {
        store.GetText(WordsJson::ResourcePath); // The store keeps the bytes, as in the game.
        if (!realDisplay) {
            desktop::UseHeadlessDrivers();
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        }
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        platform::Services s;
        s.prefs = &prefs;
        s.resources = &store;
        s.screens = &engine;
        s.settings = &settings;
        platform::Install(s);
        app::SetTheEngine(&engine);
        RegisterPlayScreen();
        platform::Log::RemoveAllSinks(); // Quiet: the game's lines would only cost console time.
        GlobalData::levels = WordsJson::GetLevels();
        GlobalData::nextLevel = 2;
    }
    ~PlayBenchWorld()
    {
        engine.Shutdown();
        platform::DiscardPostedWork();
        platform::Install({});
    }

    // The level with the longest letter row (most answers among those): the heaviest board.
    static int HeaviestLevel()
    {
        int best = 1;
        std::size_t letters = 0, answers = 0;
        for (const Word& w : WordsJson::GetWords()) {
            if (w.correct_options.empty())
                continue;
            std::size_t n = w.correct_options.front().size(), a = w.correct_options.size();
            if (n > letters || (n == letters && a > answers)) {
                best = w.id;
                letters = n;
                answers = a;
            }
        }
        return best;
    }

    NewGameManager& Open(int level)
    {
        GlobalData::level = level;
        engine.Load("GamePlay");
        engine.RunFrame(1.0 / 60, true);
        return *NewGameManager::Instance;
    }
    void Frame(desktop::SdlRenderer& drawer)
    {
        engine.RunFrame(1.0 / 60, true);
        drawer.Draw(engine.Root(), &engine.OverlayRoot());
    }
    std::unique_ptr<desktop::SdlRenderer> NewDrawer()
    {
        auto drawer = std::make_unique<desktop::SdlRenderer>(renderer.get());
        drawer->SetSoftwareTarget(surface.get());
        return drawer;
    }

private:
    platform::FileResourceStore store;
    platform::MemoryPreferenceStore prefs;
    app::Engine engine;
    platform::Settings settings;
    desktop::SurfacePtr surface;
    desktop::RendererPtr renderer;
};

PlayBenchWorld& World()
{
    static PlayBenchWorld world;
    return world;
}

std::vector<NewLetterSlot*> Row(ui::Node* row)
{
    std::vector<NewLetterSlot*> slots;
    for (auto& c : row->Children())
        slots.push_back(c->GetBehaviour<NewLetterSlot>());
    return slots;
}

// Fills the answer row left to right from the question row, as taps would.
void FillRow(NewGameManager& m)
{
    auto questions = Row(m.questionContent);
    auto answers = Row(m.answerContent);
    for (std::size_t i = 0; i < answers.size() && i < questions.size(); ++i) {
        m.OnQuestionBlockTapped(*questions[i]);
        m.OnAnswerBlockTapped(*answers[i]);
    }
}

// SetFindingWordGame on an open screen whose board has just been taken away: the level record is read,
// the puzzle looked up in the 2,000-level list, both rows built and the counters set.
void LevelSetUp(benchmark::State& state)
{
    PlayBenchWorld& world = World();
    const int level = state.range(0) == 0 ? 1 : PlayBenchWorld::HeaviestLevel();
    NewGameManager& m = world.Open(level);
    for (auto _ : state) {
        state.PauseTiming();
        m.RemoveBothSlots();
        ui::Node::FlushDestroyed();
        m.answersShowed.clear();
        m.answersToShow.clear();
        state.ResumeTiming();
        m.SetFindingWordGame();
        benchmark::DoNotOptimize(m.answerSlots.data());
    }
    state.SetLabel(
        "level " + std::to_string(level) + ", " + std::to_string(m.questionSlots.size()) + " letters");
}
BENCHMARK(LevelSetUp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Times one play-screen frame per iteration, a word tested every two seconds (120 frames) so that the
// flash and the letter return keep running, and sets the p50, p99 and max counters.
template <class Frame> void TimeFrames(benchmark::State& state, NewGameManager& m, Frame&& frame)
{
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    long n = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (n++ % 120 == 0 && !NewGameManager::isRemoving)
            FillRow(m); // The taps of this frame.
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}

// One frame of the play screen in play: the heaviest board, a word tested every two seconds so that the
// flash and the letter return keep running, frame update, routines, layout and drawing. Every
// iteration is one frame; the counters give the spread over all of them.
void PlayScreenFrame(benchmark::State& state)
{
    PlayBenchWorld& world = World();
    NewGameManager& m = world.Open(PlayBenchWorld::HeaviestLevel());
    auto drawer = world.NewDrawer();
    world.Frame(*drawer); // Text and pictures rasterised once, as on the first shown frame.
    TimeFrames(state, m, [&] { world.Frame(*drawer); });
}
BENCHMARK(PlayScreenFrame)->Iterations(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames drawn as the desktop window draws them on the software path: no GL, SDL's software
// renderer into the window's own surface, presented to the display (an X server: bench/run starts Xvfb
// and runs these cases alone, with DISPLAY set). Arguments: the window's size in pixels, the default
// window (450 x 800) and a full-screen portrait display (1080 x 1920).
void WindowFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: the window cases need an X server");
        return;
    }
    static PlayBenchWorld world(true);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") {
        state.SkipWithError("SDL video is not on the X server (run the window cases alone)");
        return;
    }
    const int width = int(state.range(0)), height = int(state.range(1));
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); // As the desktop loop's software path.
    desktop::WindowPtr window(SDL_CreateWindow(
        "Letterloom", 0, 0, width, height, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_BORDERLESS));
    desktop::RendererPtr renderer(
        window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE) : nullptr);
    if (!renderer) {
        state.SkipWithError((std::string("no software renderer on the window: ") + SDL_GetError()).c_str());
        return;
    }
    for (SDL_Event e; SDL_PollEvent(&e);) { } // Mapped and exposed.
    NewGameManager& m = world.Open(PlayBenchWorld::HeaviestLevel());
    desktop::SdlRenderer drawer(renderer.get());
    auto frame = [&] {
        drawer.SetSoftwareTarget(SDL_GetWindowSurface(window.get()));
        world.Frame(drawer);
        SDL_RenderPresent(renderer.get());
        SDL_PumpEvents();
    };
    frame(); // Text and pictures rasterised once, as on the first shown frame.
    TimeFrames(state, m, frame);
    state.SetLabel(std::to_string(width) + " x " + std::to_string(height));
}
BENCHMARK(WindowFrame)
    ->Args({ 450, 800 })
    ->Args({ 1080, 1920 })
    ->Iterations(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
