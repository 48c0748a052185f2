// WebLoop.cpp — the page's frame loop, SDL event translation, canvas sizing and the test hook.
#include "backends/web/WebLoop.h"

#include "backends/desktop/SceneDigest.h"
#include "backends/desktop/SdlAudio.h"
#include "backends/desktop/SdlEvents.h"
#include "backends/desktop/SdlHandles.h"
#include "backends/desktop/SdlRenderer.h"
#include "backends/web/PageFit.h"
#include "engine/Engine.h"
#include "game/core/GameTime.h"
#include "game/core/Input.h"
#include "game/core/Journal.h"
#include "game/core/Log.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <deque>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <string>

namespace web {

namespace {
    constexpr double MaxFrameSeconds = 0.1; // A longer gap (a hidden tab, a hitch) counts as this much.
    constexpr std::size_t KeptFrameTimes = 600;

    // The browser's next animation frame; the page runs its events and paints meanwhile.
    // clang-format off
    // A hidden tab gets no animation frames, so the wait also ends when the tab is hidden or shown, and
    // while hidden after a short timer: the game must see that it went to the background (and stop its
    // sound).
    EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
        await new Promise(function(resolve) {
            var done = false;
            function finish() {
                if (done) return;
                done = true;
                document.removeEventListener('visibilitychange', finish);
                resolve();
            }
            document.addEventListener('visibilitychange', finish);
            if (document.hidden) setTimeout(finish, 250);
            else requestAnimationFrame(finish);
        });
    });
    // clang-format on

    // A frame that changed the store's files waits, before it is drawn, for their write-back to reach
    // IndexedDB (the page bounds the wait), so nothing shows that a killed browser would lose.
    // clang-format off
    EM_JS(bool, StoreWaiting, (), {
        return !!(Module.letterloomStoreWaiting && Module.letterloomStoreWaiting());
    });
    EM_ASYNC_JS(void, HoldForStore, (), {
        await Module.letterloomHoldForStore();
    });
    // clang-format on

    EM_JS(
        bool, HasFinePointer, (), { return !!(window.matchMedia && matchMedia('(pointer: fine)').matches); });
    EM_JS(double, ViewportWidth, (), { return window.innerWidth; });
    EM_JS(double, ViewportHeight, (), { return window.innerHeight; });
    EM_JS(double, CanvasLeft, (), { return Module.canvas.getBoundingClientRect().left + window.scrollX; });
    EM_JS(double, CanvasTop, (), { return Module.canvas.getBoundingClientRect().top + window.scrollY; });
    // Back from the page's own listeners (the history's Back), counted since the last frame.
    EM_JS(int, TakeBackPresses, (), {
        var n = Module.letterloomBackPresses | 0;
        Module.letterloomBackPresses = 0;
        return n;
    });
    // The game has ended (the player quit): the page says so instead of keeping a still last frame.
    EM_JS(void, ShowEnded, (), {
        if (Module.letterloomEnded)
            Module.letterloomEnded();
    });
    EM_JS(void, MarkFirstFrame, (), {
        var hook = window.letterloom;
        if (hook && !hook.ready) {
            hook.firstFrameMs = performance.now();
            hook.ready = true;
        }
    });

    // The journal's lists grow until a dump reads them; a page nobody dumps keeps only the newest.
    void TrimJournal()
    {
        constexpr std::size_t Kept = 2000;
        auto trim = [](auto& list) {
            if (list.size() > Kept)
                list.erase(list.begin(), list.begin() + std::ptrdiff_t(list.size() - Kept / 2));
        };
        auto& j = platform::TheJournal();
        trim(j.log);
        trim(j.toasts);
        trim(j.links);
        trim(j.sounds);
        trim(j.adCalls);
        trim(j.shares);
        trim(j.analytics);
    }

    // What the page's hook reads; set while the loop runs.
    struct HookState {
        app::Engine* engine = nullptr;
        const WebOptions* options = nullptr;
        PageFit fit;
        std::deque<double> frameMs;
        std::string answer; // Keeps the last string handed to the page alive until the next call.
    };
    HookState hook;

    // Keeps the canvas at the viewport's size and the device's pixel ratio; true when it changed.
    bool FitCanvas(SDL_Window* window, PageFit& fit)
    {
        PageFit now = PageFit::For(ViewportWidth(), ViewportHeight(), emscripten_get_device_pixel_ratio());
        if (now.cssWidth == fit.cssWidth && now.cssHeight == fit.cssHeight
            && now.pixelRatio == fit.pixelRatio)
            return false;
        fit = now;
        // SDL sets the CSS size to this and the backing store to it times the pixel ratio
        // (the window allows high density).
        SDL_SetWindowSize(window, fit.cssWidth, fit.cssHeight);
        emscripten_set_canvas_element_size("#canvas", fit.pixelWidth, fit.pixelHeight);
        emscripten_set_element_css_size("#canvas", fit.cssWidth, fit.cssHeight);
        return true;
    }
}

int RunWeb(app::Engine& engine, std::string& error, const WebOptions& options)
{
    // The loop gives the page back at each animation frame itself; SDL must not do so on its own.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot draw: SDL video does not start (") + SDL_GetError() + ")";
        return 1;
    }
    PageFit fit = PageFit::For(ViewportWidth(), ViewportHeight(), emscripten_get_device_pixel_ratio());
    desktop::WindowPtr window(SDL_CreateWindow(
        "Letterloom", 0, 0, fit.cssWidth, fit.cssHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    desktop::RendererPtr renderer;
    if (window)
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (window && !renderer) {
        platform::Log::Info(
            std::string("Web: no WebGL renderer (") + SDL_GetError() + "); drawing in software");
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) {
        error = std::string("cannot draw on the page: ") + SDL_GetError();
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    {
        fit = {};
        FitCanvas(window.get(), fit);
        auto drawer = std::make_unique<desktop::SdlRenderer>(renderer.get());
        // A page whose main pointer is a mouse has a keyboard beside it; a phone's page does not.
        desktop::EventTranslator events(engine, window.get(), HasFinePointer());
        hook.engine = &engine;
        hook.options = &options;
        hook.fit = fit;
        double lastFrame = emscripten_get_now() / 1000;
        std::uint64_t drawnDigest = 0;
        bool backHeld = false;
        while (!engine.HasEnded()) {
            WaitForAnimationFrame();
            const double started = emscripten_get_now();
            if (options.audio)
                options.audio->SetPaused(engine.IsStopped());
            if (FitCanvas(window.get(), fit))
                events.exposed = true;
            hook.fit = fit;
            SDL_Event e;
            while (SDL_PollEvent(&e))
                events.Handle(e);
            // The history's Back is a press and a release on successive frames, as a key would be.
            if (backHeld) {
                engine.KeyUp(int(platform::Key::Back));
                backHeld = false;
            }
            if (TakeBackPresses() > 0) {
                engine.KeyDown(int(platform::Key::Back));
                backHeld = true;
            }
            double now = started / 1000;
            double dt = std::clamp(now - lastFrame, 0.0, MaxFrameSeconds);
            lastFrame = now;
            engine.RunFrame(dt);
            double heldMs = 0;
            if (StoreWaiting()) {
                const double holding = emscripten_get_now();
                HoldForStore();
                heldMs = emscripten_get_now() - holding;
            }

            if (events.texturesLost) {
                drawer = std::make_unique<desktop::SdlRenderer>(renderer.get());
                events.texturesLost = false;
            }
            // A frame that looks exactly like the one on the canvas is not drawn again.
            std::uint64_t digest = desktop::SceneDigest(engine.Root(), engine.OverlayRoot());
            if (digest != drawnDigest || events.exposed) {
                drawer->Draw(engine.Root(), &engine.OverlayRoot());
                SDL_RenderPresent(renderer.get());
                drawnDigest = digest;
                events.exposed = false;
                MarkFirstFrame();
            }
            TrimJournal();
            hook.frameMs.push_back(emscripten_get_now() - started - heldMs); // CPU time: not the wait.
            if (hook.frameMs.size() > KeptFrameTimes)
                hook.frameMs.pop_front();
        }
        hook = {};
        ShowEnded();
    }
    renderer.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

} // namespace web

// The page's test hook (window.letterloom in the page's script) calls these.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* LetterloomDump()
{
    using web::hook;
    hook.answer = hook.options && hook.options->dump ? hook.options->dump() : std::string("null");
    return hook.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* LetterloomWhere(const char* target)
{
    using web::hook;
    hook.answer = hook.options && hook.options->where && target ? hook.options->where(target) : "null";
    return hook.answer.c_str();
}

// A design point in CSS pixels of the page: axis 0 gives x, 1 gives y.
EMSCRIPTEN_KEEPALIVE double LetterloomToPage(double x, double y, int axis)
{
    ui::Vec2 p = web::hook.fit.ToPage({ float(x), float(y) }, web::CanvasLeft(), web::CanvasTop());
    return axis == 0 ? p.x : p.y;
}

EMSCRIPTEN_KEEPALIVE const char* LetterloomFrameTimes()
{
    using web::hook;
    std::string out = "[";
    char number[32];
    for (double ms : hook.frameMs) {
        std::snprintf(number, sizeof number, "%s%.3f", out.size() > 1 ? "," : "", ms);
        out += number;
    }
    out += "]";
    hook.answer = std::move(out);
    return hook.answer.c_str();
}
}
