// IdleWait.h — how long an idle desktop loop may sleep: until the earliest deadline it knows of.
#pragma once

namespace desktop {

struct IdleClocks {
    double time = 0; // Game time (scaled).
    double unscaledTime = 0;
    double timeScale = 1;
};

// Milliseconds from now to the earlier of a routine's game-time deadline and an application-wide
// object's unscaled wake-up (either negative when there is none), rounded up so that the wait never ends
// before it; -1 when neither applies and only an event can wake the loop. Game time stands still at a
// time scale of 0, and both clocks stand still while the game is stopped in the background.
int IdleTimeoutMs(double gameDeadline, double unscaledWake, const IdleClocks& clocks, bool stopped);

} // namespace desktop
