// FrontDoor.h — a second copy of the game brings the running one to the front instead of starting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

struct SDL_Window;

namespace desktop {

// While the game runs in a window it listens for a second copy started on the same data directory,
// which the store's lock refuses: that copy knocks, and the running one raises its window and shows a
// short message in it, where the player is looking (a message box of the second copy could open behind
// a full-screen game, or behind the focused window under a window manager's focus rules).
//
// The door is a Unix socket in the abstract namespace named after the data directory: no file is left
// behind or refused in a read-only folder, and only a copy on the same folder finds it. Only processes
// of the same user are let in. A thread waits on it in poll(), so an idle game still takes no CPU; a
// knock becomes work posted to the main thread (it wakes the loop), and the door answers the knock once
// it has handed it over. Not opened where the platform has no such sockets (the web page).
class FrontDoor {
public:
    // `window` is raised (restored first when minimised) on a knock, then `onKnock` runs; both on the
    // main thread, at the next frame. A door that cannot open (another one is open on the same folder,
    // no sockets) logs one line and stays shut.
    FrontDoor(SDL_Window* window, const std::string& dataDir, std::function<void()> onKnock);
    ~FrontDoor();
    FrontDoor(const FrontDoor&) = delete;
    FrontDoor& operator=(const FrontDoor&) = delete;

    bool IsOpen() const { return listener >= 0; }

private:
    void Listen();
    void Answer(int connection);

    std::uint32_t windowId = 0; // Looked up again at the knock: the window may have gone by then.
    std::function<void()> onKnock;
    int listener = -1;
    int stopPipe[2] = { -1, -1 };
    std::thread thread;
};

// The second copy's side: knocks on the door of the copy running on `dataDir` and waits up to
// `timeoutMs` for its answer. True when that copy took the knock and comes to the front.
bool KnockOnRunningCopy(const std::string& dataDir, int timeoutMs = 1000);

} // namespace desktop
