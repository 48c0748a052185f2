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
// Whether anything waits for the next frame.
bool HasPostedWork();

// The frame loop's wake-up, called (from the posting thread) when work posted from another thread finds
// the queue empty, so a loop asleep until its next event runs a frame for it. Installed from the main
// thread, which is then the thread that needs no wake-up: its own posts are seen by HasPostedWork
// before the loop sleeps. Null removes it.
void SetPostedWorkWake(void (*wake)());

} // namespace platform
