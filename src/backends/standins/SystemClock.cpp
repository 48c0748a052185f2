// SystemClock.cpp — reading the system's local time and its zone offset.
#include "backends/standins/SystemClock.h"

#include <ctime>

namespace platform {

SystemClock::SystemClock()
    : start(std::chrono::steady_clock::now())
{
}

LocalTime SystemClock::Now() const
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    LocalTime time;
    if (!localtime_r(&now, &local))
        return time; // Only a time the system cannot represent fails; 1970-01-01 stands in for it.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    // A leap second reads as the last second of its minute.
    time.minute = local.tm_min;
    time.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    time.utcOffsetMinutes = int(local.tm_gmtoff / 60);
    return time;
}

double SystemClock::MonotonicSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace platform
