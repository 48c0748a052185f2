// WindowPlacement.cpp — reading and checking the remembered window placement.
#include "backends/desktop/WindowPlacement.h"

#include "game/core/PreferenceStore.h"

#include <algorithm>

namespace desktop {

namespace {
    constexpr int MaxWindowSide = 16384; // Beyond any display; a damaged or hand-edited value.

    struct Overlap {
        long w = 0, h = 0;
    };

    Overlap Common(int x, int y, int w, int h, const ScreenRect& d)
    {
        long left = std::max<long>(x, d.x), right = std::min<long>(long(x) + w, long(d.x) + d.w);
        long top = std::max<long>(y, d.y), bottom = std::min<long>(long(y) + h, long(d.y) + d.h);
        return { std::max(0L, right - left), std::max(0L, bottom - top) };
    }

    bool OnSomeDisplay(int x, int y, int w, int h, const std::vector<ScreenRect>& displays)
    {
        for (const ScreenRect& d : displays) {
            Overlap o = Common(x, y, w, h, d);
            if (o.w >= MinVisibleSide && o.h >= MinVisibleSide)
                return true;
        }
        return false;
    }

    // The display a window is shown on: the one with most of it, the first for a centred one.
    const ScreenRect* HomeDisplay(const WindowPlacement& p, const std::vector<ScreenRect>& displays)
    {
        if (displays.empty())
            return nullptr;
        const ScreenRect* best = &displays.front();
        if (p.centred)
            return best;
        long most = -1;
        for (const ScreenRect& d : displays) {
            Overlap o = Common(p.x, p.y, p.width, p.height, d);
            if (o.w * o.h > most) {
                most = o.w * o.h;
                best = &d;
            }
        }
        return best;
    }

    // Kept from `low` where `high` is below it: a display smaller than the smallest window.
    int Within(int v, int low, int high) { return std::clamp(v, low, std::max(low, high)); }
}

WindowPlacement ReadPlacement(
    const platform::PreferenceStore& prefs, const std::vector<ScreenRect>& displays, WindowPlacement defaults)
{
    WindowPlacement p = defaults;
    auto width = prefs.GetInt(windowkeys::Width), height = prefs.GetInt(windowkeys::Height);
    if (width && height && *width >= MinWindowWidth && *height >= MinWindowHeight && *width <= MaxWindowSide
        && *height <= MaxWindowSide) {
        p.width = *width;
        p.height = *height;
    }
    auto x = prefs.GetInt(windowkeys::X), y = prefs.GetInt(windowkeys::Y);
    if (x && y && OnSomeDisplay(*x, *y, p.width, p.height, displays)) {
        p.centred = false;
        p.x = *x;
        p.y = *y;
    }
    if (auto full = prefs.GetInt(windowkeys::FullScreen))
        p.fullScreen = *full == 1;
    // A window larger than its display costs its whole size in memory every frame (16,384 square is
    // over a gigabyte), and would be remembered again at the end.
    if (const ScreenRect* home = HomeDisplay(p, displays); home && home->w > 0 && home->h > 0) {
        int width = Within(p.width, MinWindowWidth, home->w),
            height = Within(p.height, MinWindowHeight, home->h);
        if (width != p.width || height != p.height) {
            p.width = width;
            p.height = height;
            p.x = Within(p.x, home->x, home->x + home->w - width);
            p.y = Within(p.y, home->y, home->y + home->h - height);
        }
    }
    return p;
}

WindowPlacement WindowedPlacement(ScreenRect inside, FrameBorders borders)
{
    WindowPlacement p;
    p.width = inside.w;
    p.height = inside.h;
    p.centred = false;
    p.x = inside.x - borders.left;
    p.y = inside.y - borders.top;
    return p;
}

ScreenRect InsideOf(const WindowPlacement& placement, FrameBorders borders)
{
    return { placement.x + borders.left, placement.y + borders.top, placement.width, placement.height };
}

void SavePlacement(platform::PreferenceStore& prefs, const WindowPlacement& placement)
{
    // Only what changed is written: every set is a commit.
    auto set = [&](std::string_view key, int value) {
        if (prefs.GetInt(key) != value)
            prefs.SetInt(key, value);
    };
    set(windowkeys::Width, placement.width);
    set(windowkeys::Height, placement.height);
    if (!placement.centred) {
        set(windowkeys::X, placement.x);
        set(windowkeys::Y, placement.y);
    }
    set(windowkeys::FullScreen, placement.fullScreen ? 1 : 0);
}

} // namespace desktop
