// DesktopLoop.cpp — window and renderer set-up, SDL event translation, and the frame pacing.
#include "backends/desktop/DesktopLoop.h"

#include "backends/desktop/FrontDoor.h"
#include "backends/desktop/IdleWait.h"
#include "backends/desktop/PlacementKeeper.h"
#include "backends/desktop/RendererChoice.h"
#include "backends/desktop/SceneDigest.h"
#include "backends/desktop/SdlAudio.h"
#include "backends/desktop/SdlEvents.h"
#include "backends/desktop/SdlRenderer.h"
#include "engine/Engine.h"
#include "game/core/Behaviour.h"
#include "game/core/GameTime.h"
#include "game/core/Input.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace desktop {

namespace {
    constexpr double MaxFrameSeconds = 0.1; // A longer frame (a hitch) counts as this much.
    constexpr double NominalFrameSeconds = 1.0 / 60;
    // Frames run after any activity before idling, so a screen load requested in a frame happens and
    // the new screen's controllers reach their first frame.
    constexpr int SettleFrames = 2;
    // How soon an idle loop looks again while effects play out over no music, to close the sound
    // device once they end (the longest effect is about 2 s).
    constexpr int SoundCheckMs = 250;

    double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

    // Whether a controller still has its first frame to come (created, shown, not started).
    bool SomethingToStart(app::Engine& engine)
    {
        for (auto* b : engine.ScreenBehaviours())
            if (!b->started && !b->destroyed && b->GetNode().ActiveInHierarchy())
                return true;
        for (auto& o : engine.AppObjects())
            if (!o->started)
                return true;
        return false;
    }

    // The SDL event that work posted from another thread pushes to wake an idle loop.
    Uint32 wakeEventType = 0;
    void PushWakeEvent()
    {
        SDL_Event e {};
        e.type = wakeEventType;
        SDL_PushEvent(&e);
    }

    struct Window {
        WindowPtr window;
        RendererPtr renderer;
        WindowPlacement placement;
    };

    std::optional<Window> OpenWindow(const DesktopOptions& options, std::string& error)
    {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); // The mouse is not also a touch.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window: SDL video does not start (") + SDL_GetError() + ")";
            return std::nullopt;
        }
        // With no display SDL falls back to a driver that shows nothing, and the game would run unseen
        // with no word to the player. Only a driver asked for by name (SDL_VIDEODRIVER, as tests do) may
        // be one of those.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (driver && (!asked || !*asked)
            && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
            error
                = "no display here (DISPLAY and WAYLAND_DISPLAY are not set); run the game under a display, "
                  "or use --headless to drive it from standard input";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return std::nullopt;
        }
        // Where GL would only run on the CPU, the software renderer draws the same pixels into the
        // window's own surface for a third of the memory; the GPU's renderer is kept for real drivers.
        RendererDecision choice = options.software
            ? RendererDecision { false, "software drawing asked for" }
            : ChooseRenderer(ReadRendererFacts(), [] { return ProbeGlRendererInChild(); });
        platform::Log::Info(std::string("Desktop: ") + (choice.accelerated ? "accelerated" : "software")
            + " renderer (" + choice.why + ")");
        if (!choice.accelerated)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); // The surface must not go through GL either.
        Window w;
        w.placement.width = options.width;
        w.placement.height = options.height;
        if (options.prefs)
            w.placement = ReadPlacement(*options.prefs, UsableDisplays(), w.placement);
        const WindowPlacement& at = w.placement;
        // Hidden until the placement keeper shows it, full screen where it was (PlacementKeeper.h).
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        w.window.reset(
            SDL_CreateWindow(options.title.c_str(), at.centred ? int(SDL_WINDOWPOS_CENTERED) : at.x,
                at.centred ? int(SDL_WINDOWPOS_CENTERED) : at.y, at.width, at.height, flags));
        if (!w.window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return std::nullopt;
        }
        SDL_SetWindowMinimumSize(w.window.get(), MinWindowWidth, MinWindowHeight);
        if (choice.accelerated)
            w.renderer.reset(
                SDL_CreateRenderer(w.window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!w.renderer) {
            if (choice.accelerated)
                platform::Log::Info(std::string("Desktop: no accelerated renderer (") + SDL_GetError()
                    + "); drawing in software");
            // Plain software: the window's pixels go straight to the display, with no GL stack.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            w.renderer.reset(SDL_CreateRenderer(w.window.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (!w.renderer) {
            error = std::string("cannot open a window: no renderer (") + SDL_GetError() + ")";
            w.window.reset();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return std::nullopt;
        }
        return w;
    }

    double FrameInterval(SDL_Window* window)
    {
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
            return 1.0 / mode.refresh_rate;
        return NominalFrameSeconds;
    }
}

int RunDesktop(app::Engine& engine, std::string& error, const DesktopOptions& options)
{
    auto opened = OpenWindow(options, error);
    if (!opened)
        return 1;
    int result = 0;
    {
        SDL_Window* window = opened->window.get();
        SDL_Renderer* renderer = opened->renderer.get();
        auto drawer = std::make_unique<SdlRenderer>(renderer, options.assets);
        EventTranslator events(engine, window, true);
        PlacementKeeper placement(window, opened->placement);
        placement.Show();
        std::unique_ptr<FrontDoor> door;
        if (!options.dataDir.empty())
            door = std::make_unique<FrontDoor>(window, options.dataDir, options.onBroughtToFront);
        wakeEventType = SDL_RegisterEvents(1);
        if (wakeEventType != Uint32(-1))
            platform::SetPostedWorkWake(PushWakeEvent); // Handled as any other event: it only wakes.
        const double interval = FrameInterval(window);
        SDL_RendererInfo info {};
        const bool software
            = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        const double started = Now();
        double lastFrame = Now();
        double lastPresent = lastFrame;
        int settle = SettleFrames;
        std::uint64_t drawnDigest = 0;
        bool open = true;

        while (open && !engine.HasEnded()) {
            bool frameWaits = false;
            double deadline = engine.NextDeadline(frameWaits);
            bool stopped = engine.IsStopped();
            if (options.audio)
                options.audio->SetPaused(stopped);
            bool busy = !stopped
                && (settle > 0 || frameWaits || engine.HasPendingLoad() || engine.IsAnimating()
                    || SomethingToStart(engine) || platform::HasPostedWork());
            bool woke = false;
            SDL_Event e;
            if (!busy) {
                // Nothing moves: sleep until an event or the earliest deadline known, with no poll.
                int timeout = IdleTimeoutMs(deadline, engine.NextWake(),
                    { platform::GameTime::Time(), platform::GameTime::UnscaledTime(),
                        platform::GameTime::TimeScale() },
                    stopped);
                if (options.audio && options.audio->ReleaseWhenQuiet())
                    timeout = timeout < 0 ? SoundCheckMs : std::min(timeout, SoundCheckMs);
                if (options.endAfterSeconds > 0) {
                    int left
                        = int(std::max(0.0, std::ceil((started + options.endAfterSeconds - Now()) * 1000)));
                    timeout = timeout < 0 ? left : std::min(timeout, left);
                }
                bool got = timeout < 0 ? SDL_WaitEvent(&e) != 0
                    : timeout > 0      ? SDL_WaitEventTimeout(&e, timeout) != 0
                                       : SDL_PollEvent(&e) != 0;
                double now = Now();
                if (!stopped && now - lastFrame > MaxFrameSeconds) {
                    // The idle time passes for the game as it would have frame by frame; nothing was
                    // moving, so one frame stands for all of them. Then the events get a normal frame.
                    engine.RunFrame(now - lastFrame - NominalFrameSeconds);
                }
                if (stopped || now - lastFrame > MaxFrameSeconds)
                    lastFrame = now - NominalFrameSeconds; // Background time never reaches the clocks.
                woke = true; // An event or a deadline: either way the game has something to do.
                if (got) {
                    placement.Watch(e);
                    open = events.Handle(e);
                }
            }
            while (open && SDL_PollEvent(&e)) {
                placement.Watch(e);
                open = events.Handle(e);
                woke = true;
            }
            if (!open) {
                engine.End();
                break;
            }
            double now = Now();
            double dt = std::clamp(now - lastFrame, 0.0, MaxFrameSeconds);
            lastFrame = now;
            ui::Node* before = engine.Root();
            engine.RunFrame(dt);
            settle = (woke || engine.Root() != before) ? SettleFrames : std::max(0, settle - 1);

            // A frame that looks exactly like the last one is not drawn again (idle wakes, moves
            // of the mouse without a press).
            if (events.texturesLost) {
                drawer = std::make_unique<SdlRenderer>(renderer, options.assets); // Caches start afresh.
                events.texturesLost = false;
            }
            std::uint64_t digest = SceneDigest(engine.Root(), engine.OverlayRoot());
            if (digest != drawnDigest || events.exposed) {
                if (software) // The window's surface may be new after a resize.
                    drawer->SetSoftwareTarget(SDL_GetWindowSurface(window));
                drawer->Draw(engine.Root(), &engine.OverlayRoot());
                SDL_RenderPresent(renderer);
                drawnDigest = digest;
                events.exposed = false;
            }
            // Without a working vsync (software, some virtual displays) keep to the display rate.
            double spent = Now() - lastPresent;
            if (busy && spent < interval - 0.002)
                SDL_Delay(Uint32((interval - spent) * 1000));
            lastPresent = Now();
            if (options.endAfterSeconds > 0 && Now() - started >= options.endAfterSeconds)
                break;
        }
        // However the run ended (Quit, the window closed), the next launch opens the window as it was.
        if (options.prefs)
            SavePlacement(*options.prefs, placement.Final());
    }
    platform::SetPostedWorkWake(nullptr);
    opened.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return result;
}

} // namespace desktop
