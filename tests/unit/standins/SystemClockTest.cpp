// SystemClockTest.cpp — the system clock reads the zone's local time and offset, with the offset's sign.
#include "backends/standins/SystemClock.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {
// Puts the process in a zone for one test, and back afterwards.
class ZoneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("TZ"))
            saved = old;
    }
    void TearDown() override
    {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved;
};

// The UTC calendar day `offsetMinutes` after now, as the zone's local date should read.
platform::LocalTime ShiftedUtc(int offsetMinutes)
{
    const std::time_t shifted = std::time(nullptr) + offsetMinutes * 60;
    std::tm utc {};
    gmtime_r(&shifted, &utc);
    platform::LocalTime t;
    t.year = utc.tm_year + 1900;
    t.month = utc.tm_mon + 1;
    t.day = utc.tm_mday;
    t.hour = utc.tm_hour;
    t.minute = utc.tm_min;
    return t;
}
}

using SystemClock = ZoneFixture;

TEST_F(SystemClock, ReadsTheZonesDateAndOffset)
{
    struct {
        const char* zone; // POSIX form: the sign is west-positive, the reverse of what players read.
        int offsetMinutes;
    } const zones[] = { { "<+0530>-5:30", 330 }, { "<-08>8", -480 }, { "UTC0", 0 }, { "<+14>-14", 840 } };
    platform::SystemClock clock;
    for (const auto& z : zones) {
        UseZone(z.zone);
        const platform::LocalTime now = clock.Now();
        const platform::LocalTime expected = ShiftedUtc(z.offsetMinutes);
        EXPECT_EQ(now.utcOffsetMinutes, z.offsetMinutes) << z.zone;
        // A minute that turns between the two readings could also turn the day: such a run checks
        // only the offset.
        if (now.minute != expected.minute)
            continue;
        EXPECT_EQ(now.year, expected.year) << z.zone;
        EXPECT_EQ(now.month, expected.month) << z.zone;
        EXPECT_EQ(now.day, expected.day) << z.zone;
        EXPECT_EQ(now.hour, expected.hour) << z.zone;
    }
}
