// MainThread.h — handing work to the game's main thread, delivered at the next frame.
#pragma once

#include <functional>

namespace platform {

// Queues `work` to run on the main thread at step 2 of the next frame, after input and focus events
// that arrived earlier, in arrival order. Safe to call from any thread. This is how ad events,
// analytics callbacks and Android runnables reach the game.
void PostToMainThread(std::function<void()> work);

// Frame loop only: runs everything posted so far (work posted while running waits for the next frame).
void RunPostedWork();
// Tests and shutdown: forget everything queued.
void DiscardPostedWork();

} // namespace platform
