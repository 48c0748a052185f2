// KeyLetter.cpp — the letter of a key press, by its symbol or, on a non-Latin layout, by its place.
#include "backends/desktop/KeyLetter.h"

namespace desktop {

char KeyLetter(const SDL_Keysym& key)
{
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return char('a' + (key.sym - SDLK_a));
    // Symbols of other scripts are their Unicode code points; keys that are not letters anywhere (digits,
    // punctuation, function keys) are not in the letter block of scancodes.
    if (key.sym >= 0x80 && !(key.sym & SDLK_SCANCODE_MASK) && key.scancode >= SDL_SCANCODE_A
        && key.scancode <= SDL_SCANCODE_Z)
        return char('a' + (key.scancode - SDL_SCANCODE_A));
    return 0;
}

} // namespace desktop
