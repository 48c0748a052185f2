// PlacementKeeper.cpp — reading the window's placement back from SDL, and full screen with or without a
// window manager.
#include "backends/desktop/PlacementKeeper.h"

#include <SDL2/SDL_syswm.h>

namespace desktop {

namespace {
    FrameBorders Borders(SDL_Window* window)
    {
        FrameBorders b;
        if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0)
            return {}; // No window manager, or none that says.
        return b;
    }

#if defined(SDL_VIDEO_DRIVER_X11)
    // Xlib is SDL's, loaded by its X11 driver: asked for here by name, so that the game does not link it
    // (a headless run never loads it).
    struct Xlib {
        void* library = nullptr;
        decltype(&XInternAtom) internAtom = nullptr;
        decltype(&XGetWindowProperty) getWindowProperty = nullptr;
        decltype(&XFree) free = nullptr;
        decltype(&XSetErrorHandler) setErrorHandler = nullptr;
        decltype(&XSync) sync = nullptr;

        Xlib()
            : library(SDL_LoadObject("libX11.so.6"))
        {
            if (!library)
                return;
            internAtom = reinterpret_cast<decltype(internAtom)>(SDL_LoadFunction(library, "XInternAtom"));
            getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(
                SDL_LoadFunction(library, "XGetWindowProperty"));
            free = reinterpret_cast<decltype(free)>(SDL_LoadFunction(library, "XFree"));
            setErrorHandler
                = reinterpret_cast<decltype(setErrorHandler)>(SDL_LoadFunction(library, "XSetErrorHandler"));
            sync = reinterpret_cast<decltype(sync)>(SDL_LoadFunction(library, "XSync"));
        }
        ~Xlib()
        {
            if (library)
                SDL_UnloadObject(library);
        }
        bool Ready() const { return internAtom && getWindowProperty && free && setErrorHandler && sync; }
    };

    int IgnoreXError(Display*, XErrorEvent*) { return 0; }

    // The window named by `property` on `w`, or None (also when `w` has gone: the error is swallowed).
    Window WindowProperty(const Xlib& x, Display* display, Window w, Atom property)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = None;
        if (x.getWindowProperty(
                display, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
                == Success
            && type == XA_WINDOW && format == 32 && count == 1 && data)
            found = *reinterpret_cast<Window*>(data);
        if (data)
            x.free(data);
        return found;
    }

    // A window manager that follows the desktop conventions names a window of its own on the root window,
    // and that window names itself; a property left behind by one that has ended names a window that is
    // gone.
    bool X11HasWindowManager(Display* display)
    {
        Xlib x;
        if (!x.Ready())
            return true; // Cannot tell: leave full screen to SDL, as before.
        Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None)
            return false;
        auto previous = x.setErrorHandler(IgnoreXError);
        Window wm = WindowProperty(x, display, DefaultRootWindow(display), check);
        bool alive = wm != None && WindowProperty(x, display, wm, check) == wm;
        x.sync(display, False);
        x.setErrorHandler(previous);
        return alive;
    }
#endif

    bool HasWindowManager(SDL_Window* window)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info))
            return true;
#if defined(SDL_VIDEO_DRIVER_X11)
        if (info.subsystem == SDL_SYSWM_X11)
            return X11HasWindowManager(info.info.x11.display);
#endif
        return true; // Wayland's compositor, and the other systems, always manage windows.
    }
}

std::vector<ScreenRect> UsableDisplays()
{
    std::vector<ScreenRect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({ r.x, r.y, r.w, r.h });
    }
    return displays;
}

PlacementKeeper::PlacementKeeper(SDL_Window* w, WindowPlacement& p)
    : window(w)
    , placement(p)
    , managed(HasWindowManager(w))
{
}

void PlacementKeeper::Show()
{
    if (placement.fullScreen && managed)
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP); // Granted as the window maps.
    SDL_ShowWindow(window);
    if (placement.fullScreen && !managed)
        EnterFullScreen();
}

void PlacementKeeper::Watch(const SDL_Event& e)
{
    if (e.type != SDL_KEYDOWN || e.key.keysym.sym != SDLK_F11 || e.key.repeat)
        return;
    if (FullScreen())
        LeaveFullScreen();
    else
        EnterFullScreen();
}

const WindowPlacement& PlacementKeeper::Final()
{
    Record();
    placement.fullScreen = FullScreen();
    return placement;
}

bool PlacementKeeper::FullScreen() const
{
    return coveringDisplay || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
}

void PlacementKeeper::EnterFullScreen()
{
    Record(); // What leaving full screen returns to.
    if (managed) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect display;
    int index = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0)
        return;
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    coveringDisplay = true;
}

void PlacementKeeper::LeaveFullScreen()
{
    if (coveringDisplay)
        coveringDisplay = false;
    else
        SDL_SetWindowFullscreen(window, 0);
    // Not every video driver puts the window back as it was; this does.
    SDL_SetWindowSize(window, placement.width, placement.height);
    if (placement.centred)
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    else {
        ScreenRect inside = InsideOf(placement, Borders(window));
        SDL_SetWindowPosition(window, inside.x, inside.y);
    }
}

void PlacementKeeper::Record()
{
    // Full screen and maximized are states of their own; the windowed size is what they leave.
    if (FullScreen() || (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return;
    ScreenRect inside;
    SDL_GetWindowSize(window, &inside.w, &inside.h);
    SDL_GetWindowPosition(window, &inside.x, &inside.y);
    const bool fullScreen = placement.fullScreen;
    placement = WindowedPlacement(inside, Borders(window));
    placement.fullScreen = fullScreen;
}

} // namespace desktop
