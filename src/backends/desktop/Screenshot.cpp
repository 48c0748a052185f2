// Screenshot.cpp — a software renderer over a surface, kept between screenshots, and PNG output.
#include "backends/desktop/Screenshot.h"

#include "backends/desktop/SdlRenderer.h"
#include "engine/Engine.h"
#include "game/core/Log.h"

#include <SDL2/SDL_image.h>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace desktop {

namespace {
    // A surface, a software renderer drawing into it, and the node renderer with its caches.
    class Canvas {
    public:
        // Builds video, surface and renderer in that order, since each needs the one before; a
        // step that fails is logged and gives null.
        static std::unique_ptr<Canvas> Create(int width, int height, const AssetLocator& assets)
        {
            if (!StartVideo())
                return nullptr;
            SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
            if (!surface) {
                platform::Log::Warn(std::string("Screenshot: cannot make a ") + std::to_string(width) + "x"
                    + std::to_string(height) + " surface: " + SDL_GetError());
                return nullptr;
            }
            RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
            if (!renderer) {
                platform::Log::Warn(std::string("Screenshot: no software renderer: ") + SDL_GetError());
                return nullptr;
            }
            // The constructor is private, which std::make_unique could not reach.
            return std::unique_ptr<Canvas>(new Canvas(std::move(surface), std::move(renderer), assets));
        }

        bool Save(ui::Node* screen, ui::Node* overlay, const std::string& path)
        {
            drawer->Draw(screen, overlay);
            // SDL may queue drawing commands; presenting flushes them into the surface, which has
            // to happen before its pixels are saved.
            SDL_RenderPresent(renderer.get());
            bool written = IMG_SavePNG(surface.get(), path.c_str()) == 0;
            if (!written)
                platform::Log::Warn("Screenshot: cannot write '" + path + "': " + IMG_GetError());
#ifdef __GLIBC__
            // The PNG encoder's big buffers would otherwise stay in the heap, counted as resident,
            // for the rest of a headless run.
            malloc_trim(0);
#endif
            return written;
        }

        int Width() const { return surface->w; }
        int Height() const { return surface->h; }

    private:
        // Members are initialised in the order they are declared, so the renderer is already held
        // when the drawer is built on it.
        Canvas(SurfacePtr s, RendererPtr r, const AssetLocator& assets)
            : surface(std::move(s))
            , renderer(std::move(r))
            , drawer(std::make_unique<SdlRenderer>(renderer.get(), assets))
        {
            drawer->SetSoftwareTarget(surface.get());
        }

        static bool StartVideo()
        {
            // Video that is already running is used as it is, with whatever driver it started on.
            if (SDL_WasInit(SDL_INIT_VIDEO))
                return true;
            // Nothing has started SDL video: this is a headless run, so no real display is wanted.
            if (!SDL_getenv("SDL_VIDEODRIVER"))
                SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                platform::Log::Warn(std::string("Screenshot: SDL video does not start: ") + SDL_GetError());
                return false;
            }
            return true;
        }

        // Declared before the renderer, and so destroyed after it: the renderer draws into this
        // surface's pixels.
        SurfacePtr surface;
        RendererPtr renderer;
        std::unique_ptr<SdlRenderer> drawer; // Destroyed first: its textures belong to the renderer.
    };

    // The canvas SaveScreenshot reuses, null until the first one. Callers get a reference so that
    // they can replace or reset it. One still held at exit is destroyed with the statics, after
    // main returns.
    std::unique_ptr<Canvas>& Kept()
    {
        static std::unique_ptr<Canvas> canvas;
        return canvas;
    }

    bool ValidSize(int width, int height, const std::string& path)
    {
        // At the upper bound, 8192 x 8192 pixels of 4 bytes, the surface takes 256 MiB.
        if (width > 0 && height > 0 && width <= 8192 && height <= 8192)
            return true;
        platform::Log::Warn("Screenshot: size " + std::to_string(width) + "x" + std::to_string(height)
            + " for '" + path + "' is out of range; nothing written");
        return false;
    }
}

void UseHeadlessDrivers()
{
    // The final 1 overwrites a value already in the environment. SDL reads these when a subsystem
    // starts, so this has to run before that.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool SaveScreenshot(app::Engine& engine, const std::string& pngPath, int width, int height)
{
    if (!ValidSize(width, height, pngPath))
        return false;
    auto& canvas = Kept();
    // Shots of one size share a canvas and its caches; alternating between two sizes rebuilds it
    // each time.
    if (!canvas || canvas->Width() != width || canvas->Height() != height) {
        // The old canvas goes first, so two are never held at once, and a failed Create leaves
        // null for the next call to try again.
        canvas.reset();
        canvas = Canvas::Create(width, height, AssetLocator());
        if (!canvas)
            return false;
    }
    // Save only draws, so positions have to be brought up to date before it.
    engine.Layout();
    return canvas->Save(engine.Root(), &engine.OverlayRoot(), pngPath);
}

bool SaveTreeScreenshot(ui::Node* screen, ui::Node* overlay, const std::string& pngPath, int width,
    int height, const AssetLocator& assets)
{
    if (!ValidSize(width, height, pngPath))
        return false;
    // This canvas lives for one call and leaves the kept one alone, as `assets` may differ between
    // calls.
    auto canvas = Canvas::Create(width, height, assets);
    return canvas && canvas->Save(screen, overlay, pngPath);
}

// Does nothing when no canvas is held; a later SaveScreenshot makes a new one.
void ReleaseScreenshotRenderer() { Kept().reset(); }

} // namespace desktop
