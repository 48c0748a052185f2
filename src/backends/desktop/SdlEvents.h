// SdlEvents.h — SDL events as the engine takes them: the mouse and the first finger as one pointer, the
// game's keys and typed letters, and window focus. Shared by the desktop window and the web page.
#pragma once

#include "game/core/Ui.h"

#include <SDL2/SDL.h>

namespace app {
class Engine;
}

namespace desktop {

class EventTranslator {
public:
    // hasKeyboard: a keyboard is beside the screen, so the screens may show the key map.
    EventTranslator(app::Engine& engine, SDL_Window* window, bool hasKeyboard);

    // False when the window was closed.
    bool Handle(const SDL_Event& e);

    bool exposed = true; // Shown again, resized or uncovered: draw even if nothing changed.
    bool texturesLost = false; // The graphics driver dropped every texture.

private:
    void Window(Uint8 event);
    // Window points (the mouse's units) to reference pixels, undoing the letterbox.
    ui::Vec2 ToReference(float x, float y) const;
    ui::Vec2 FromTouch(float nx, float ny) const;

    app::Engine& engine;
    SDL_Window* window;
    bool mouseDown = false;
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    bool focused = true, visible = true, reported = true;
};

} // namespace desktop
