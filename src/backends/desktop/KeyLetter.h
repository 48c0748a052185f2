// KeyLetter.h — which letter a key of the player's keyboard types, whatever its layout.
#pragma once

#include <SDL2/SDL.h>

namespace desktop {

// 'a' to 'z', or 0 for a key that is no letter. Read from the key press, not from text input: text
// comes composed (dead keys and input methods swallow or merge letters, a non-Latin layout gives no
// a to z) and has no release, while the P key needs its press and release as one. The key's symbol
// follows the layout (the A key of a French keyboard types a); a layout without Latin letters (Cyrillic,
// Greek) types by the key's place on a US keyboard, which such keyboards also print on their keys. Shift
// and Caps Lock change nothing.
char KeyLetter(const SDL_Keysym& key);

} // namespace desktop
