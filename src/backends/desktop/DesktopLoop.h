// DesktopLoop.h — the game in a real window: SDL events in, frames at the display rate, idle waits.
#pragma once

#include "backends/desktop/AssetLocator.h"

#include <functional>
#include <string>

namespace app {
class Engine;
}

namespace platform {
class PreferenceStore;
}

namespace desktop {

class SdlAudio;

struct DesktopOptions {
    int width = 450, height = 800; // Window size in screen points; the window is resizable.
    std::string title = "Letterloom";
    bool software = false; // Skip the accelerated renderer.
    // Paused while the game is stopped in the background, and its device let go before the loop sleeps
    // with nothing playing (optional).
    SdlAudio* audio = nullptr;
    AssetLocator assets; // Fonts and pictures (the installed resource store by default).
    double endAfterSeconds = 0; // Ends the run after this much real time (tests); 0 runs until closed.
    // Where the window's size, position and full-screen state (F11 toggles it) are kept between
    // launches (optional; WindowPlacement.h): read when the window opens, written when the run ends.
    platform::PreferenceStore* prefs = nullptr;
    // The data directory this copy holds: a second copy started on it brings this window to the front
    // (FrontDoor.h) and `onBroughtToFront` runs, on the main thread. Empty: no door.
    std::string dataDir;
    std::function<void()> onBroughtToFront;
};

// Opens the window and runs the engine until the game ends or the window is closed. The mouse is one
// finger (touch-screen mice are ignored in favour of the first finger), Escape is Back and P is P; focus
// and visibility changes reach the engine as focus. With nothing animating it sleeps until an event or
// the next routine deadline, so an idle window takes no CPU (work posted from another thread, such as
// the reap of a link opener that ended, wakes it). Returns 0, or 1 with `error` set when no
// window or renderer can be made (nothing is printed; the caller does that).
int RunDesktop(app::Engine& engine, std::string& error, const DesktopOptions& options = {});

} // namespace desktop
