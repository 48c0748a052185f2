// IdleWaitTest.cpp — how long the idle desktop loop sleeps, from its routine deadline and wake-ups.
#include "backends/desktop/IdleWait.h"

#include <gtest/gtest.h>

using desktop::IdleClocks;
using desktop::IdleTimeoutMs;

namespace {

TEST(IdleWait, SleepsToTheEarliestDeadlineOrUntilAnEvent)
{
    struct Case {
        const char* what;
        double deadline, wake; // Game-time routine deadline, unscaled wake-up; negative: none.
        IdleClocks clocks;
        bool stopped;
        int ms;
    };
    const Case cases[] = {
        //  what                                 deadline wake   {time, unscaled, scale}  stopped  ms
        { "nothing to wait for", -1, -1, { 5, 5, 1 }, false, -1 },
        { "a routine in 0.5 s", 5.5, -1, { 5, 5, 1 }, false, 500 },
        { "a routine at half speed", 5.5, -1, { 5, 5, 0.5 }, false, 1000 },
        { "paused: game time stands", 5.5, -1, { 5, 5, 0 }, false, -1 },
        { "paused, an ad load still ends", 5.5, 7.25, { 5, 6, 0 }, false, 1250 },
        { "a wake-up before the routine", 9, 6.2, { 5, 6, 1 }, false, 200 },
        { "a routine before the wake-up", 5.3, 9, { 5, 6, 1 }, false, 300 },
        { "overdue: no wait", 4, -1, { 5, 5, 1 }, false, 0 },
        { "overdue wake-up", -1, 5.9, { 5, 6, 1 }, false, 0 },
        { "rounded up, never early", 5.0001, -1, { 5, 5, 1 }, false, 1 },
        { "stopped in the background", 5.5, 5.2, { 5, 5, 1 }, true, -1 },
        { "a wait of an hour", 3605, -1, { 5, 5, 1 }, false, 3600000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdleTimeoutMs(c.deadline, c.wake, c.clocks, c.stopped), c.ms) << c.what;
}

} // namespace
