// Input.h — keys and focus as the game sees them in one frame.
#pragma once

namespace platform {

enum class Key { Back, P };

// Filled by the frame loop at step 2 from the event queue; cleared at the start of every frame.
// Back is the phone's Back key (Escape on the desktop).
class Input {
public:
    static bool GetKeyDown(Key k) { return down[Index(k)]; }
    static bool GetKeyUp(Key k) { return up[Index(k)]; }
    static bool MultiTouchEnabled() { return multiTouch; }
    static void SetMultiTouchEnabled(bool on) { multiTouch = on; }
    static bool HasFocus() { return focus; }

    // Frame loop only.
    static void BeginFrame()
    {
        for (int i = 0; i < 2; ++i)
            down[i] = up[i] = false;
    }
    static void Press(Key k) { down[Index(k)] = true; }
    static void Release(Key k) { up[Index(k)] = true; }
    static void SetFocus(bool on) { focus = on; }
    static void Reset()
    {
        BeginFrame();
        multiTouch = true;
        focus = true;
    }

private:
    static int Index(Key k) { return k == Key::Back ? 0 : 1; }
    static inline bool down[2] {};
    static inline bool up[2] {};
    static inline bool multiTouch = true;
    static inline bool focus = true;
};

} // namespace platform
