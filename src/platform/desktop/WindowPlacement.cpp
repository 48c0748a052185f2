// WindowPlacement.cpp — reading and checking the remembered window placement.
#include "platform/desktop/WindowPlacement.h"

#include "platform/PreferenceStore.h"

#include <algorithm>

namespace desktop {

namespace {
    // Checked in ReadPlacement before the size is used; 16384 itself still passes.
    constexpr int MaxWindowSide = 16384; // Beyond any display; a damaged or hand-edited value.

    // Measures the overlap with one display at a time. A 450-wide window at x = -420 on a display
    // starting at 0 shows only 30 points of width, below MinVisibleSide, so that display does not
    // count.
    bool OnSomeDisplay(int x, int y, int w, int h, const std::vector<ScreenRect>& displays)
    {
        for (const ScreenRect& d : displays) {
            long left = std::max<long>(x, d.x), right = std::min<long>(long(x) + w, long(d.x) + d.w);
            long top = std::max<long>(y, d.y), bottom = std::min<long>(long(y) + h, long(d.y) + d.h);
            if (right - left >= MinVisibleSide && bottom - top >= MinVisibleSide)
                return true;
        }
        return false;
    }
}

WindowPlacement ReadPlacement(
    const platform::PreferenceStore& prefs, const std::vector<ScreenRect>& displays, WindowPlacement defaults)
{
    WindowPlacement p = defaults;
    auto width = prefs.GetInt(windowkeys::Width), height = prefs.GetInt(windowkeys::Height);
    // Both sides are taken or neither, so a remembered width is never paired with a default
    // height.
    if (width && height && *width >= MinWindowWidth && *height >= MinWindowHeight && *width <= MaxWindowSide
        && *height <= MaxWindowSide) {
        p.width = *width;
        p.height = *height;
    }
    auto x = prefs.GetInt(windowkeys::X), y = prefs.GetInt(windowkeys::Y);
    // Needs the size settled above, since the overlap is measured with the width and height the
    // window will really have.
    if (x && y && OnSomeDisplay(*x, *y, p.width, p.height, displays)) {
        p.centred = false;
        p.x = *x;
        p.y = *y;
    }
    // An absent key keeps the default; a value other than 1 means windowed.
    if (auto full = prefs.GetInt(windowkeys::FullScreen))
        p.fullScreen = *full == 1;
    return p;
}

void SavePlacement(platform::PreferenceStore& prefs, const WindowPlacement& placement)
{
    // Only what changed is written: every set is a commit.
    auto set = [&](std::string_view key, int value) {
        // An absent key yields an empty optional, which differs from any int, so a first save
        // writes it.
        if (prefs.GetInt(key) != value)
            prefs.SetInt(key, value);
    };
    set(windowkeys::Width, placement.width);
    set(windowkeys::Height, placement.height);
    // X and Y values already stored stay as they are when the placement is centred.
    if (!placement.centred) {
        set(windowkeys::X, placement.x);
        set(windowkeys::Y, placement.y);
    }
    set(windowkeys::FullScreen, placement.fullScreen ? 1 : 0);
}

} // namespace desktop
