// WebLoop.h — the game in a browser page: SDL's events in, one frame per animation frame.
#pragma once

#include <functional>
#include <string>

namespace app {
class Engine;
}

namespace desktop {
class SdlAudio;
}

namespace web {

struct WebOptions {
    desktop::SdlAudio* audio = nullptr; // Paused while the page is hidden (optional).
    std::function<std::string()> dump; // The driver's dump, for the page's test hook.
    // Where the driver's `tap` with these words would touch: "[x,y,w,h]" in reference pixels, or "null".
    std::function<std::string(const std::string&)> where;
};

// Runs the engine on the page's canvas until the game ends. Each frame waits for the browser's next
// animation frame, which gives the page back to the browser in between (the build is asynchronous, so
// this reads as a plain loop). The canvas fills the viewport at the device's pixel ratio and the game is
// letterboxed inside it; touch and the mouse are one finger, Escape and the browser's Back are Back.
// Returns 0, or 1 with `error` set when no canvas renderer can be made.
int RunWeb(app::Engine& engine, std::string& error, const WebOptions& options);

} // namespace web
