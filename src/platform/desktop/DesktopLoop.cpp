// DesktopLoop.cpp — window and renderer set-up, SDL event translation, and the frame pacing.
#include "platform/desktop/DesktopLoop.h"

#include "engine/Engine.h"
#include "platform/Behaviour.h"
#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/desktop/KeyLetter.h"
#include "platform/desktop/SceneDigest.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/desktop/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace desktop {

namespace {
    constexpr double MaxFrameSeconds = 0.1; // A longer frame (a hitch) counts as this much.
    constexpr double NominalFrameSeconds = 1.0 / 60;
    // Idle waits wake at least this often: work posted from other threads has no event of its own.
    constexpr int IdleWakeMs = 250;
    // Frames run after any activity before idling, so a screen load requested in a frame happens and
    // the new screen's controllers reach their first frame.
    constexpr int SettleFrames = 2;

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

    // Milliseconds until the next routine deadline in real time, at most IdleWakeMs.
    int IdleTimeout(double deadline, bool stopped)
    {
        if (stopped || deadline < 0 || platform::GameTime::TimeScale() <= 0)
            return IdleWakeMs;
        double seconds = (deadline - platform::GameTime::Time()) / platform::GameTime::TimeScale();
        return int(std::clamp(std::ceil(seconds * 1000), 0.0, double(IdleWakeMs)));
    }

    // SDL events as the engine takes them.
    class EventTranslator {
    public:
        EventTranslator(app::Engine& e, SDL_Window* w)
            : engine(e)
            , window(w)
        {
            platform::Input::SetHasKeyboard(true);
            // Letters are read from key presses: an input method must not compose them into text.
            SDL_StopTextInput();
        }

        // False when the window was closed.
        bool Handle(const SDL_Event& e)
        {
            switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT
                    && !fingerDown) {
                    mouseDown = true;
                    engine.PointerDown(ToReference(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown)
                    engine.PointerMove(ToReference(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    engine.PointerUp(ToReference(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_FINGERDOWN:
                if (!fingerDown && !mouseDown) {
                    fingerDown = true;
                    finger = e.tfinger.fingerId;
                    engine.PointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown && e.tfinger.fingerId == finger)
                    engine.PointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (fingerDown && e.tfinger.fingerId == finger) {
                    fingerDown = false;
                    engine.PointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat)
                    break; // A held key is one press.
                if (auto key = GameKey(e.key.keysym.sym); key >= 0) {
                    if (e.type == SDL_KEYDOWN)
                        engine.KeyDown(key);
                    else
                        engine.KeyUp(key);
                } else if (char letter = KeyLetter(e.key.keysym)) {
                    if (e.type == SDL_KEYUP)
                        engine.LetterUp(letter);
                    else if (!(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
                        engine.LetterDown(letter);
                    else if (letter == 'p')
                        engine.KeyDown(int(platform::Key::P)); // A shortcut types nothing; P stays P.
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                texturesLost = exposed = true; // The graphics driver dropped every texture.
                break;
            case SDL_WINDOWEVENT:
                exposed = true; // Shown again, resized or uncovered: draw even if nothing changed.
                Window(e.window.event);
                break;
            default:
                break;
            }
            return true;
        }

    private:
        static int GameKey(SDL_Keycode k)
        {
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                return int(platform::Key::Back);
            if (k == SDLK_BACKSPACE)
                return int(platform::Key::Backspace);
            if (k == SDLK_SPACE)
                return int(platform::Key::Space);
            return -1;
        }

        void Window(Uint8 event)
        {
            switch (event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                visible = false;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                visible = true;
                break;
            default:
                return;
            }
            // The game is in front only while its window is both shown and focused.
            bool front = visible && focused;
            if (front != reported) {
                reported = front;
                engine.FocusChanged(front);
            }
        }

        // Window points (the mouse's units) to reference pixels, undoing the letterbox.
        ui::Vec2 ToReference(float x, float y) const
        {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            return Letterbox::Fit(float(w), float(h)).ToReference({ x, y });
        }
        ui::Vec2 FromTouch(float nx, float ny) const
        {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            return ToReference(nx * float(w), ny * float(h));
        }

    public:
        bool exposed = true;
        bool texturesLost = false;

    private:
        app::Engine& engine;
        SDL_Window* window;
        bool mouseDown = false;
        bool fingerDown = false;
        SDL_FingerID finger = 0;
        bool focused = true, visible = true, reported = true;
    };

    struct Window {
        WindowPtr window;
        RendererPtr renderer;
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
        Window w;
        w.window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
            options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!w.window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return std::nullopt;
        }
        SDL_SetWindowMinimumSize(w.window.get(), 180, 320);
        if (!options.software)
            w.renderer.reset(
                SDL_CreateRenderer(w.window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!w.renderer) {
            if (!options.software)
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
        EventTranslator events(engine, window);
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
                    || SomethingToStart(engine));
            bool woke = false;
            SDL_Event e;
            if (!busy) {
                int timeout = IdleTimeout(deadline, stopped);
                bool got = timeout > 0 ? SDL_WaitEventTimeout(&e, timeout) != 0 : SDL_PollEvent(&e) != 0;
                double now = Now();
                if (!stopped && now - lastFrame > MaxFrameSeconds) {
                    // The idle time passes for the game as it would have frame by frame; nothing was
                    // moving, so one frame stands for all of them. Then the events get a normal frame.
                    engine.RunFrame(now - lastFrame - NominalFrameSeconds);
                }
                if (stopped || now - lastFrame > MaxFrameSeconds)
                    lastFrame = now - NominalFrameSeconds; // Background time never reaches the clocks.
                // A safety wake with nothing to do gets one frame; an event or a deadline settles.
                woke = got || timeout < IdleWakeMs;
                if (got)
                    open = events.Handle(e);
            }
            while (open && SDL_PollEvent(&e)) {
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
    }
    opened.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return result;
}

} // namespace desktop
