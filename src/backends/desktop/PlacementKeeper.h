// PlacementKeeper.h — the window's placement as the player leaves it, and full screen on F11.
#pragma once

#include "backends/desktop/WindowPlacement.h"

#include <SDL2/SDL.h>
#include <vector>

namespace desktop {

// The usable area of each display (without the desktop's panels; the whole display where SDL cannot
// tell), in SDL's order, so the first is where a centred window opens.
std::vector<ScreenRect> UsableDisplays();

// Keeps the window's placement as the player leaves it (windowed size and position, full screen or not)
// and toggles full screen on F11; it only watches the events, which still reach the game. The windowed
// placement is read when full screen begins and when the window closes, never from resize events, which
// may arrive late and carry the full-screen size.
//
// Full screen is the desktop's own where a window manager runs. Without one nobody acts on that request,
// while SDL reports the display's size as if it had been granted: the window would stay as it was with
// the game laid out for the whole display inside it. There the keeper covers the display with the
// window itself, and puts it back on leaving.
class PlacementKeeper {
public:
    // `window` was created hidden, at `placement`'s windowed size and position.
    PlacementKeeper(SDL_Window* window, WindowPlacement& placement);

    // Shows the window, full screen if the placement says so.
    void Show();
    void Watch(const SDL_Event& e);
    // The placement to remember when the window closes.
    const WindowPlacement& Final();

private:
    bool FullScreen() const;
    void EnterFullScreen();
    void LeaveFullScreen();
    void Record();

    SDL_Window* window;
    WindowPlacement& placement;
    bool managed; // A window manager runs and takes full-screen requests.
    bool coveringDisplay = false; // Full screen by hand, with no window manager.
};

} // namespace desktop
