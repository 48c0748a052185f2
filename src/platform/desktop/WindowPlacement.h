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

struct WindowPlacement {
    int width = 450, height = 800; // Windowed size, also what full screen returns to.
    bool centred = true; // No remembered position: the window opens centred.
    int x = 0, y = 0;
    bool fullScreen = false;
};

// The smallest window the game lays out in (a quarter of the phone layout's reference size).
inline constexpr int MinWindowWidth = 180, MinWindowHeight = 320;
// A window this much of which lies on a display can be seen and grabbed there.
inline constexpr int MinVisibleSide = 48;

// What the store remembers, checked: a size below the minimum or beyond any sane display goes back to
// `defaults`' size, and a position with too little of the window on every one of `displays` (or none
// remembered) opens centred. Absent or mistyped keys read as not remembered.
WindowPlacement ReadPlacement(const platform::PreferenceStore& prefs, const std::vector<ScreenRect>& displays,
    WindowPlacement defaults);

// Remembers `placement` (its windowed size and position, and whether it is full screen).
void SavePlacement(platform::PreferenceStore& prefs, const WindowPlacement& placement);

} // namespace desktop
