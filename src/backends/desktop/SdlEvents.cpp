// SdlEvents.cpp — the mouse and the first finger as one pointer, keys and letters, focus.
#include "backends/desktop/SdlEvents.h"

#include "backends/desktop/KeyLetter.h"
#include "backends/desktop/Letterbox.h"
#include "engine/Engine.h"
#include "game/core/Input.h"

namespace desktop {

namespace {
    int GameKey(SDL_Keycode k)
    {
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
            return int(platform::Key::Back);
        if (k == SDLK_BACKSPACE)
            return int(platform::Key::Backspace);
        if (k == SDLK_SPACE)
            return int(platform::Key::Space);
        return -1;
    }
}

EventTranslator::EventTranslator(app::Engine& e, SDL_Window* w, bool hasKeyboard)
    : engine(e)
    , window(w)
{
    platform::Input::SetHasKeyboard(hasKeyboard);
    // Letters are read from key presses: an input method must not compose them into text.
    SDL_StopTextInput();
}

bool EventTranslator::Handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as SDL's own mouse events (SDL_TOUCH_MOUSEID): only the finger counts.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerDown
            && !mouseDown) {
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
            // Letters type; P types where the screen takes it, else it is the game's P key.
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
        texturesLost = exposed = true; // The graphics driver (or the page's WebGL) dropped every texture.
        break;
    case SDL_WINDOWEVENT:
        exposed = true;
        Window(e.window.event);
        break;
    default:
        break;
    }
    return true;
}

void EventTranslator::Window(Uint8 event)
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
    // The game is in front only while its window (or tab) is both shown and focused.
    bool front = visible && focused;
    if (front != reported) {
        reported = front;
        engine.FocusChanged(front);
    }
}

ui::Vec2 EventTranslator::ToReference(float x, float y) const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Letterbox::Fit(float(w), float(h)).ToReference({ x, y });
}

ui::Vec2 EventTranslator::FromTouch(float nx, float ny) const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return ToReference(nx * float(w), ny * float(h));
}

} // namespace desktop
