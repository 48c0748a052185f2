// LocalTime.h — a civil date and time of day with its zone offset, their text forms and date arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A moment as a player's calendar and watch show it. Month and day count from 1; the offset is local
// time minus UTC, in minutes (+05:30 is 330, -08:00 is -480).
struct LocalTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetMinutes = 0;

    bool operator==(const LocalTime&) const = default;
};

// Whether year-month-day is a day of the proleptic Gregorian calendar (2024-02-29 is, 2023-02-29 not).
bool IsValidDate(int year, int month, int day);
// Days since 1970-01-01 of a valid civil date (negative before it).
std::int64_t DaysFromCivil(int year, int month, int day);
// Days from the date of `from` to the date of `to` (times of day and offsets are ignored: two local
// dates a player would see). Positive when `to` is later; one calendar day apart is 1.
std::int64_t DaysBetween(const LocalTime& from, const LocalTime& to);
// The same local time `seconds` later (or earlier), across midnights, months and years; the offset
// stays as it is.
LocalTime AddSeconds(const LocalTime& time, std::int64_t seconds);

// "YYYY-MM-DD", "HH:MM:SS" and "+HH:MM" / "-HH:MM" (zero is "+00:00").
std::string FormatDate(const LocalTime& time);
std::string FormatTimeOfDay(const LocalTime& time);
std::string FormatUtcOffset(int minutes);
// "YYYY-MM-DDTHH:MM:SS+HH:MM", the driver's `clock` form.
std::string FormatLocalTime(const LocalTime& time);

// "YYYY-MM-DD" exactly (four-digit year 0001 to 9999), a real calendar day; the time is midnight, offset 0.
std::optional<LocalTime> ParseDate(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS±HH:MM" exactly: a real day, hours 00-23, minutes and seconds 00-59, and an
// offset of at most 14:00 either way with minutes 00-59.
std::optional<LocalTime> ParseLocalTime(std::string_view text);

} // namespace platform
