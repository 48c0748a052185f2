// WindowPlacement.h — the window's size, position and full-screen state, remembered between launches.
#pragma once

#include <string_view>
#include <vector>

namespace platform {
class PreferenceStore;
}

namespace desktop {

// Preference keys of the desktop window (integers; the other backends never write them).
namespace windowkeys {
    inline constexpr std::string_view Width = "WindowWidth"; // Screen points, windowed.
    inline constexpr std::string_view Height = "WindowHeight";
    inline constexpr std::string_view X = "WindowX"; // The top-left corner, in desktop coordinates.
    inline constexpr std::string_view Y = "WindowY";
    inline constexpr std::string_view FullScreen = "WindowFullScreen"; // 1 full screen, 0 windowed.
}

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// What a window manager's frame adds around the window on each side (SDL_GetWindowBordersSize); all 0
// without a window manager or a frame.
struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

struct WindowPlacement {
    int width = 450,
        height = 800; // Windowed size (the inside of any frame), also what full screen returns to.
    bool centred = true; // No remembered position: the window opens centred.
    // The top-left corner of the window's frame (of the window itself without a window manager): where
    // a new window is asked to open, since a window manager puts the frame there.
    int x = 0, y = 0;
    bool fullScreen = false;
};

// The smallest window the game lays out in (a quarter of the phone layout's reference size).
inline constexpr int MinWindowWidth = 180, MinWindowHeight = 320;
// A window this much of which lies on a display can be seen and grabbed there.
inline constexpr int MinVisibleSide = 48;

// What the store remembers, checked against `displays`, the usable area of each display (without the
// desktop's panels; the first is where a centred window opens): a size below the minimum or beyond any
// sane display goes back to `defaults`' size, and a position with too little of the window on every
// display (or none remembered) opens centred. The size is then kept within the usable area of the
// display that holds most of the window, and a window made smaller that way is moved inside it too.
// Absent or mistyped keys read as not remembered.
WindowPlacement ReadPlacement(const platform::PreferenceStore& prefs, const std::vector<ScreenRect>& displays,
    WindowPlacement defaults);

// The windowed placement of a window SDL reports at `inside` (its position and size inside any frame)
// with `borders` around it: the position becomes the frame's corner, so that a window opened there
// comes back to the same place instead of creeping by the title bar's height at every launch.
WindowPlacement WindowedPlacement(ScreenRect inside, FrameBorders borders);

// Where to move the window's inside (SDL_SetWindowPosition) to put its frame at `placement`'s corner.
ScreenRect InsideOf(const WindowPlacement& placement, FrameBorders borders);

// Remembers `placement` (its windowed size and position, and whether it is full screen).
void SavePlacement(platform::PreferenceStore& prefs, const WindowPlacement& placement);

} // namespace desktop
