// SystemClock.h — the machine's own clock: local date, time and zone from the system, a steady clock.
#pragma once

#include "game/core/Clock.h"

#include <chrono>

namespace platform {

// The local time as the system's zone settings give it (on the web page, the browser's), and a steady
// clock counted from this object's creation. The only place outside the log and the store that reads
// the system clock.
class SystemClock final : public Clock {
public:
    SystemClock();
    LocalTime Now() const override;
    double MonotonicSeconds() const override;

private:
    std::chrono::steady_clock::time_point start;
};

} // namespace platform
