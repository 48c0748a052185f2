// LocalTimeTest.cpp — the clock's text forms and the civil date arithmetic daily features count on.
#include "game/core/LocalTime.h"

#include "../CaseNames.h"

#include <gtest/gtest.h>

using platform::LocalTime;

namespace {
// One row of the parse table. When ok is false, expected stays value-initialised and the test
// returns before comparing it.
struct ParseCase {
    const char* text;
    bool ok;
    LocalTime expected; // Only when ok.
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as ParseCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << testsupport::Quoted(c.text); }
}

class ParseLocalTimes : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseLocalTimes, TakesOnlyTheExactForm)
{
    const ParseCase& c = GetParam();
    auto parsed = platform::ParseLocalTime(c.text);
    // A fatal check, because the lines below dereference the result: a row that should parse but
    // doesn't must stop here, not read an empty value.
    ASSERT_EQ(parsed.has_value(), c.ok);
    if (!c.ok)
        return;
    EXPECT_EQ(*parsed, c.expected);
    // This holds only if each accepted time has a single spelling. A row "-00:00" marked ok could
    // not pass, since an offset of 0 is written "+00:00".
    EXPECT_EQ(platform::FormatLocalTime(*parsed), c.text); // Read back, the same text.
}

// The last field is the offset in signed minutes: +05:30 is 5 * 60 + 30 = 330, and -08:00 is -480.
// The rows put the eastern limit at +14:00 (840), with +14:01 refused.
INSTANTIATE_TEST_SUITE_P(Table, ParseLocalTimes,
    ::testing::Values(
        //         text                           ok     year  mo  d  h   m   s  offset
        ParseCase { "2024-02-29T13:05:09+05:30", true, { 2024, 2, 29, 13, 5, 9, 330 } },
        ParseCase { "2023-12-31T23:59:59-08:00", true, { 2023, 12, 31, 23, 59, 59, -480 } },
        ParseCase { "2000-02-29T00:00:00+00:00", true, { 2000, 2, 29, 0, 0, 0, 0 } }, // 400-year leap.
        ParseCase { "2024-06-01T12:00:00+14:00", true, { 2024, 6, 1, 12, 0, 0, 840 } },
        ParseCase { "2024-06-01T12:00:00-12:00", true, { 2024, 6, 1, 12, 0, 0, -720 } },
        ParseCase { "2024-06-01T12:00:00+05:45", true, { 2024, 6, 1, 12, 0, 0, 345 } },
        ParseCase { "2023-02-29T10:00:00+00:00", false, {} }, // Not a leap year.
        ParseCase { "1900-02-29T10:00:00+00:00", false, {} }, // Centuries are not, unless by 400.
        ParseCase { "2024-04-31T10:00:00+00:00", false, {} },
        ParseCase { "2024-13-01T10:00:00+00:00", false, {} },
        ParseCase { "2024-00-10T10:00:00+00:00", false, {} },
        ParseCase { "2024-01-00T10:00:00+00:00", false, {} },
        ParseCase { "0000-01-01T10:00:00+00:00", false, {} },
        ParseCase { "2024-01-01T24:00:00+00:00", false, {} },
        ParseCase { "2024-01-01T10:60:00+00:00", false, {} },
        ParseCase { "2024-01-01T10:00:60+00:00", false, {} }, // No leap seconds are set by hand.
        ParseCase { "2024-01-01T10:00:00+14:01", false, {} },
        ParseCase { "2024-01-01T10:00:00+05:60", false, {} }, ParseCase { "2024-01-01T10:00:00Z", false, {} },
        ParseCase { "2024-01-01T10:00:00", false, {} }, ParseCase { "2024-01-01 10:00:00+00:00", false, {} },
        ParseCase { "2024-1-01T10:00:00+00:00", false, {} },
        ParseCase { "2024-01-01T10:00:00+0000", false, {} },
        ParseCase { "2024-01-01T10:00:00*00:00", false, {} },
        ParseCase { "2024-01-01T1a:00:00+00:00", false, {} },
        ParseCase { "+024-01-01T10:00:00+00:00", false, {} },
        ParseCase { "2024-01-01T10:00:00+00:00x", false, {} }, ParseCase { "", false, {} }),
    testsupport::PrintedName());

TEST(ParseDate, TakesARealDayOnly)
{
    auto leap = platform::ParseDate("2024-02-29");
    ASSERT_TRUE(leap);
    EXPECT_EQ(platform::FormatDate(*leap), "2024-02-29");
    // A bare date comes back with its hour at zero, not left unset.
    EXPECT_EQ(leap->hour, 0);
    // A date with a time after it is refused here, although ParseLocalTime takes that form, so
    // callers can't swap one parser for the other.
    for (const char* bad : { "2023-02-29", "2024-02-30", "2024-2-29", "2024-02-29T00:00:00+00:00", "24-02-29",
             "2024/02/29", "" })
        EXPECT_FALSE(platform::ParseDate(bad)) << bad;
}

TEST(FormatUtcOffset, SignsEveryOffset)
{
    EXPECT_EQ(platform::FormatUtcOffset(0), "+00:00");
    EXPECT_EQ(platform::FormatUtcOffset(330), "+05:30");
    EXPECT_EQ(platform::FormatUtcOffset(-480), "-08:00");
    // In whole hours -30 / 60 is 0, which carries no sign, so the sign has to come from the full
    // minute count.
    EXPECT_EQ(platform::FormatUtcOffset(-30), "-00:30"); // Half an hour west: the sign must survive.
}

namespace {
// One row of the day-count table. The count is the step from one date to the other, so equal dates
// give 0 and neighbours give 1.
struct DaysCase {
    const char* from;
    const char* to;
    std::int64_t days;
};

void PrintTo(const DaysCase& c, std::ostream* os) { *os << c.from << " to " << c.to; }
}

class DaysBetweenDates : public ::testing::TestWithParam<DaysCase> { };

TEST_P(DaysBetweenDates, CountsCalendarDays)
{
    const DaysCase& c = GetParam();
    auto from = platform::ParseDate(c.from), to = platform::ParseDate(c.to);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(platform::DaysBetween(*from, *to), c.days);
    // Swapping the arguments must give the exact negative, so each row also tests counting
    // backwards.
    EXPECT_EQ(platform::DaysBetween(*to, *from), -c.days);
}

// The widest row can be checked by hand: years 1 to 9999 hold 9999 * 365 + 2499 - 99 + 24 =
// 3652059 days, and the step from the first to the last is one less.
INSTANTIATE_TEST_SUITE_P(Table, DaysBetweenDates,
    ::testing::Values(
        //        from          to            days
        DaysCase { "2024-03-10", "2024-03-10", 0 }, DaysCase { "2024-01-31", "2024-02-01", 1 }, // Month end.
        DaysCase { "2023-12-31", "2024-01-01", 1 }, // Year end.
        DaysCase { "2024-02-28", "2024-03-01", 2 }, // Through a leap day.
        DaysCase { "2023-02-28", "2023-03-01", 1 }, // No leap day.
        DaysCase { "2100-02-28", "2100-03-01", 1 }, // A century without one.
        DaysCase { "2000-02-28", "2000-03-01", 2 }, // A 400th year with one.
        DaysCase { "2024-01-01", "2025-01-01", 366 }, DaysCase { "2023-01-01", "2024-01-01", 365 },
        DaysCase { "1969-12-31", "1970-01-01", 1 }, // Across the count's zero.
        DaysCase { "0001-01-01", "9999-12-31", 3652058 }),
    testsupport::PrintedName());

TEST(DaysBetween, IgnoresTimeOfDayAndOffset)
{
    auto lateEvening = platform::ParseLocalTime("2024-05-01T23:59:59+05:30");
    auto earlyMorning = platform::ParseLocalTime("2024-05-02T00:00:00-08:00");
    ASSERT_TRUE(lateEvening && earlyMorning);
    // In UTC these are 18:29:59 on 1 May and 08:00:00 on 2 May, only about 13.5 hours apart. The
    // answer is 1 because just the written dates count.
    EXPECT_EQ(platform::DaysBetween(*lateEvening, *earlyMorning), 1);
}

TEST(DaysFromCivil, CountsFromTheEpoch)
{
    EXPECT_EQ(platform::DaysFromCivil(1970, 1, 1), 0);
    // Thirty years of 365 days, 7 leap days from 1972 to 1996, then 31 + 29 days of 2000: 10950 +
    // 7 + 60 = 11017.
    EXPECT_EQ(platform::DaysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(platform::DaysFromCivil(1969, 12, 31), -1);
}

namespace {
// One row of the addition table; seconds may be negative.
struct AddCase {
    const char* start;
    std::int64_t seconds;
    const char* expected;
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.start << " plus " << c.seconds; }
}

class AddSecondsTo : public ::testing::TestWithParam<AddCase> { };

TEST_P(AddSecondsTo, CarriesIntoTheCalendar)
{
    const AddCase& c = GetParam();
    auto start = platform::ParseLocalTime(c.start);
    ASSERT_TRUE(start);
    // Comparing text checks the offset too: it must come through the addition unchanged.
    EXPECT_EQ(platform::FormatLocalTime(platform::AddSeconds(*start, c.seconds)), c.expected);
}

// The -86401 row needs division that rounds down: two days back plus 86399 seconds gives 23:59:59
// on 30 December. Rounding towards zero would leave a time of day of -1 second.
INSTANTIATE_TEST_SUITE_P(Table, AddSecondsTo,
    ::testing::Values(
        //       start                         seconds    expected
        AddCase { "2024-02-28T23:59:59+01:00", 1, "2024-02-29T00:00:00+01:00" },
        AddCase { "2023-02-28T23:59:59+01:00", 1, "2023-03-01T00:00:00+01:00" },
        AddCase { "2023-12-31T23:59:30-08:00", 45, "2024-01-01T00:00:15-08:00" },
        AddCase { "2024-01-01T00:00:00+05:30", -1, "2023-12-31T23:59:59+05:30" },
        AddCase { "1970-01-01T00:00:00+00:00", -86401, "1969-12-30T23:59:59+00:00" },
        AddCase { "2024-03-01T12:00:00+00:00", 0, "2024-03-01T12:00:00+00:00" },
        AddCase { "2024-01-01T00:00:00+00:00", 366 * 86400, "2025-01-01T00:00:00+00:00" }),
    testsupport::PrintedName());
