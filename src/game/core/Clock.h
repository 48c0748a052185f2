// Clock.h — the wall clock: today's local date and time, the zone offset, and a monotonic clock.
#pragma once

#include "game/core/LocalTime.h"

namespace platform {

// Handed out by the backend: the system's clock on the desktop and the web page, the driver's on
// headless (the system's until a `clock` command sets it). Game code asks this for the date and never
// reads the system clock itself; frame timing stays with GameTime.
class Clock {
public:
    virtual ~Clock() = default;
    // The local date, time of day and zone offset now. The offset is the one in force at this moment,
    // so it changes across a daylight-saving switch.
    virtual LocalTime Now() const = 0;
    // Seconds from an arbitrary start that never go back, whatever the wall clock does (a player who
    // sets the date by hand moves Now, not this).
    virtual double MonotonicSeconds() const = 0;
};

} // namespace platform
