// Input.h — keys and focus as the game sees them in one frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class Key { Back, P, Backspace, Space };

// Filled by the frame loop at step 2 from the event queue; cleared at the start of every frame.
// Back is the phone's Back key (Escape on the desktop). Backspace and Space, and letters typed, come
// only from a keyboard (the desktop, and the driver standing in for one).
class Input {
public:
    static bool GetKeyDown(Key k) { return down[Index(k)]; }
    static bool GetKeyUp(Key k) { return up[Index(k)]; }
    static bool MultiTouchEnabled() { return multiTouch; }
    static void SetMultiTouchEnabled(bool on) { multiTouch = on; }
    static bool HasFocus() { return focus; }
    // The letters 'a' to 'z' typed this frame, in order.
    static std::string_view Typed() { return typed; }
    // Whether the player has a keyboard to play with (the desktop window): the game then tells its keys.
    static bool HasKeyboard() { return keyboard; }

    // The screen that takes typed letters answers whether it would take one now. The physical P key is
    // also the game's P key: it types only where this says yes, and is the P key everywhere else, so
    // that its down and up stay one press of the same meaning. The taker clears it when it ends.
    using LetterTaker = std::function<bool(char letter)>;
    static void SetLetterTaker(LetterTaker taker) { letterTaker = std::move(taker); }

    // Frame loop only.
    static void BeginFrame()
    {
        for (int i = 0; i < KeyCount; ++i)
            down[i] = up[i] = false;
        typed.clear();
    }
    static void Press(Key k) { down[Index(k)] = true; }
    static void Release(Key k) { up[Index(k)] = true; }
    // A letter key went down / up ('a' to 'z').
    static void LetterDown(char letter)
    {
        if (letter != 'p') {
            typed.push_back(letter);
            return;
        }
        pTyped = letterTaker && letterTaker(letter);
        if (pTyped)
            typed.push_back(letter);
        else
            Press(Key::P);
    }
    static void LetterUp(char letter)
    {
        if (letter == 'p' && !pTyped)
            Release(Key::P);
        if (letter == 'p')
            pTyped = false;
    }
    static void SetFocus(bool on) { focus = on; }
    static void SetHasKeyboard(bool on) { keyboard = on; }
    static void Reset()
    {
        BeginFrame();
        multiTouch = true;
        focus = true;
        keyboard = false;
        pTyped = false;
        letterTaker = nullptr;
    }

private:
    static constexpr int KeyCount = 4;
    static int Index(Key k) { return static_cast<int>(k); }
    static inline bool down[KeyCount] {};
    static inline bool up[KeyCount] {};
    static inline bool multiTouch = true;
    static inline bool focus = true;
    static inline bool keyboard = false;
    static inline std::string typed;
    static inline bool pTyped = false; // The P key now down was typed, so its release is no P key.
    static inline LetterTaker letterTaker;
};

} // namespace platform
