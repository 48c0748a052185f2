// LocalTime.cpp — civil date arithmetic (days counted from 1970-01-01) and the dates' text forms.
#include "game/core/LocalTime.h"

#include <cstdio>

namespace platform {

namespace {
    constexpr std::int64_t SecondsPerDay = 86400;
    constexpr int MaxOffsetMinutes = 14 * 60; // The widest offset any zone uses.

    bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

    // The month must be 1 to 12, as it indexes the table.
    int DaysInMonth(int year, int month)
    {
        constexpr int Days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
    }

    // The civil date of a day count; the inverse of DaysFromCivil. The calendar repeats every 400 years
    // (146097 days), counted here from 0000-03-01 so that the leap day ends each year.
    void CivilFromDays(std::int64_t days, int& year, int& month, int& day)
    {
        // Moves day 0 from 1970-01-01 to 0000-03-01.
        days += 719468;
        // Division in C++ rounds towards zero, so negative days are shifted first to round down:
        // day -1 belongs to era -1, as its day 146096.
        const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
        const std::int64_t dayOfEra = days - era * 146097;
        // Takes out the leap days passed so far so that dividing by 365 gives the year, 0 to 399.
        // Day 1460 is the leap day that ends the fourth year: (1460 - 1) / 365 is 3, where 1460 /
        // 365 would already be 4.
        const std::int64_t yearOfEra
            = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        // From March on, month lengths repeat in runs of five that total 153 days. Day 30 gives
        // 152 / 153 = 0, still March, and day 31 gives 157 / 153 = 1, April.
        const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 is March.
        // (153 * m + 2) / 5 is the number of days before month m: 31 for April, so day 31 becomes
        // the 1st.
        day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
        month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
        // January and February close a year that began in March, so they belong to the next civil
        // year.
        year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    }

    // Reads exactly `count` decimal digits at `at`; nothing else (no sign, no blank) is taken.
    std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count)
    {
        if (at + count > text.size())
            return std::nullopt;
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    }

    bool SeparatorAt(std::string_view text, std::size_t at, char separator)
    {
        return at < text.size() && text[at] == separator;
    }
}

// The month is checked before DaysInMonth runs, which needs it in range.
bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1
        && day <= DaysInMonth(year, month);
}

// Counts January and February as the end of the year before, as CivilFromDays does. For
// 1970-01-01, y is 1969, era 4, yearOfEra 369 and dayOfYear 306; dayOfEra is then 135080, and
// 584388 + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(int year, int month, int day)
{
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// From 2024-02-28 to 2024-03-01 is 2; 23:59 to 00:01 the next day is 1.
std::int64_t DaysBetween(const LocalTime& from, const LocalTime& to)
{
    return DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
}

LocalTime AddSeconds(const LocalTime& time, std::int64_t seconds)
{
    // Seconds since 1970-01-01 00:00 in the time's own offset, not in UTC. The day count is
    // 64-bit, which keeps the whole sum from overflowing an int.
    std::int64_t total = DaysFromCivil(time.year, time.month, time.day) * SecondsPerDay + time.hour * 3600
        + time.minute * 60 + time.second + seconds;
    std::int64_t days = total / SecondsPerDay;
    std::int64_t rest = total % SecondsPerDay;
    // The remainder takes the sign of the total, so a time before 1970 borrows a day: -1 becomes
    // day -1 and 86399 seconds, 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += SecondsPerDay;
        --days;
    }
    // Copied so that the offset carries over.
    LocalTime later = time;
    CivilFromDays(days, later.year, later.month, later.day);
    later.hour = int(rest / 3600);
    later.minute = int(rest / 60 % 60);
    later.second = int(rest % 60);
    return later;
}

std::string FormatDate(const LocalTime& time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

std::string FormatTimeOfDay(const LocalTime& time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

std::string FormatUtcOffset(int minutes)
{
    // The sign is taken off first, because -30 / 60 is 0 and would lose it: -30 gives "-00:30".
    const char sign = minutes < 0 ? '-' : '+';
    const int magnitude = minutes < 0 ? -minutes : minutes;
    char text[32];
    std::snprintf(text, sizeof text, "%c%02d:%02d", sign, magnitude / 60, magnitude % 60);
    return text;
}

// With a four-digit year and fields in range this is the 25-character form that ParseLocalTime
// reads back.
std::string FormatLocalTime(const LocalTime& time)
{
    return FormatDate(time) + "T" + FormatTimeOfDay(time) + FormatUtcOffset(time.utcOffsetMinutes);
}

std::optional<LocalTime> ParseDate(std::string_view text)
{
    // The exact length makes leading zeros compulsory: "2024-2-9" is refused.
    if (text.size() != 10 || !SeparatorAt(text, 4, '-') || !SeparatorAt(text, 7, '-'))
        return std::nullopt;
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    if (!year || !month || !day || !IsValidDate(*year, *month, *day))
        return std::nullopt;
    LocalTime date;
    date.year = *year;
    date.month = *month;
    date.day = *day;
    return date;
}

std::optional<LocalTime> ParseLocalTime(std::string_view text)
{
    // 2024-02-29T13:05:09+05:30: the date, 'T', the time of day, the offset's sign, its hours and minutes.
    if (text.size() != 25 || !SeparatorAt(text, 10, 'T') || !SeparatorAt(text, 13, ':')
        || !SeparatorAt(text, 16, ':') || !SeparatorAt(text, 22, ':'))
        return std::nullopt;
    std::optional<LocalTime> time = ParseDate(text.substr(0, 10));
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    auto offsetHours = Digits(text, 20, 2), offsetMinutes = Digits(text, 23, 2);
    // The length check above guarantees this character; whether it is a sign is tested below.
    const char sign = text[19];
    if (!time || !hour || !minute || !second || !offsetHours || !offsetMinutes
        || (sign != '+' && sign != '-'))
        return std::nullopt;
    // The limit is on the total, so 14:00 (840) passes while 14:01 and 15:00 do not.
    const int offset = *offsetHours * 60 + *offsetMinutes;
    if (*hour > 23 || *minute > 59 || *second > 59 || *offsetMinutes > 59 || offset > MaxOffsetMinutes)
        return std::nullopt;
    time->hour = *hour;
    time->minute = *minute;
    time->second = *second;
    // The sign covers hours and minutes together: -08:30 is -510. "-00:00" reads as 0 and is
    // written back as "+00:00".
    time->utcOffsetMinutes = sign == '-' ? -offset : offset;
    return time;
}

} // namespace platform
