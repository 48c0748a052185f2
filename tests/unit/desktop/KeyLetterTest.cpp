// KeyLetterTest.cpp — the letter a key types on Latin and non-Latin layouts, and keys that type none.
#include "backends/desktop/KeyLetter.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyLetter, FollowsTheLayoutAndFallsBackToTheKeysPlace)
{
    struct Case {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode place;
        char letter;
    };
    const Case cases[] = {
        // what                           symbol           place on a US keyboard  letter
        { "US a", SDLK_a, SDL_SCANCODE_A, 'a' },
        { "US z", SDLK_z, SDL_SCANCODE_Z, 'z' },
        { "French a, on the US Q key", SDLK_a, SDL_SCANCODE_Q, 'a' },
        { "Russian ef, on the US A key", 0x0444, SDL_SCANCODE_A, 'a' },
        { "Greek pi, on the US P key", 0x03C0, SDL_SCANCODE_P, 'p' },
        { "French e-acute, on a digit key", 0x00E9, SDL_SCANCODE_2, 0 },
        { "a digit", SDLK_1, SDL_SCANCODE_1, 0 },
        { "F11", SDLK_F11, SDL_SCANCODE_F11, 0 },
        { "Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Keysym key {};
        key.sym = c.sym;
        key.scancode = c.place;
        EXPECT_EQ(desktop::KeyLetter(key), c.letter);
        key.mod = KMOD_SHIFT | KMOD_CAPS; // Capitals are the same keys.
        EXPECT_EQ(desktop::KeyLetter(key), c.letter);
    }
}

} // namespace
