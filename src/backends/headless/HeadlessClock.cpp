// HeadlessClock.cpp — a set local time carried forward by the frames the driver runs.
#include "backends/headless/HeadlessClock.h"

namespace headless {

namespace {
    constexpr std::int64_t FramesPerSecond = 60;
}

HeadlessClock::HeadlessClock(const platform::Clock& s)
    : system(s)
{
}

platform::LocalTime HeadlessClock::Now() const
{
    if (!setTime)
        return system.Now();
    // Whole seconds only: the 60th frame after Set is the first that reads one second later.
    return platform::AddSeconds(*setTime, (frames - framesAtSet) / FramesPerSecond);
}

double HeadlessClock::MonotonicSeconds() const { return double(frames) / double(FramesPerSecond); }

void HeadlessClock::Set(const platform::LocalTime& time)
{
    setTime = time;
    framesAtSet = frames;
}

} // namespace headless
