// HeadlessClockTest.cpp — the driver's clock: the system's time until set, then the frames carry it on.
#include "backends/headless/HeadlessClock.h"

#include <gtest/gtest.h>

namespace {
// A system clock that reads what the test says.
class FixedClock final : public platform::Clock {
public:
    platform::LocalTime now;
    platform::LocalTime Now() const override { return now; }
    double MonotonicSeconds() const override { return 1e6; }
};

void Tick(headless::HeadlessClock& clock, int frames)
{
    for (int i = 0; i < frames; ++i)
        clock.Tick();
}
}

TEST(HeadlessClock, ReadsTheSystemUntilSet)
{
    FixedClock system;
    system.now = *platform::ParseLocalTime("2026-07-04T10:00:00+02:00");
    headless::HeadlessClock clock(system);
    Tick(clock, 600);
    EXPECT_EQ(platform::FormatLocalTime(clock.Now()), "2026-07-04T10:00:00+02:00");
    system.now.minute = 1;
    EXPECT_EQ(clock.Now().minute, 1); // Asked afresh, not a copy from start-up.
}

TEST(HeadlessClock, SetTimeRunsOnWithTheFrames)
{
    FixedClock system;
    headless::HeadlessClock clock(system);
    Tick(clock, 7); // Frames before the set do not count towards it.
    clock.Set(*platform::ParseLocalTime("2023-12-31T23:59:59-08:00"));
    EXPECT_EQ(platform::FormatLocalTime(clock.Now()), "2023-12-31T23:59:59-08:00");
    Tick(clock, 59);
    EXPECT_EQ(platform::FormatLocalTime(clock.Now()), "2023-12-31T23:59:59-08:00");
    Tick(clock, 1); // The 60th frame: one second, into the new year.
    EXPECT_EQ(platform::FormatLocalTime(clock.Now()), "2024-01-01T00:00:00-08:00");
    clock.Set(*platform::ParseLocalTime("2024-02-29T12:00:00+05:30")); // Set again: from there.
    Tick(clock, 90);
    EXPECT_EQ(platform::FormatLocalTime(clock.Now()), "2024-02-29T12:00:01+05:30");
}

TEST(HeadlessClock, MonotonicIsTheFrameCount)
{
    FixedClock system;
    headless::HeadlessClock clock(system);
    EXPECT_EQ(clock.MonotonicSeconds(), 0.0);
    Tick(clock, 90);
    clock.Set(*platform::ParseLocalTime("2001-01-01T00:00:00+00:00")); // Moving the date does not move it.
    EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 1.5);
}
