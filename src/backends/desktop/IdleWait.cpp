// IdleWait.cpp — the idle loop's sleep from its deadlines.
#include "backends/desktop/IdleWait.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace desktop {

int IdleTimeoutMs(double gameDeadline, double unscaledWake, const IdleClocks& clocks, bool stopped)
{
    if (stopped)
        return -1;
    double seconds = -1;
    if (gameDeadline >= 0 && clocks.timeScale > 0)
        seconds = std::max(0.0, (gameDeadline - clocks.time) / clocks.timeScale);
    if (unscaledWake >= 0) {
        double wake = std::max(0.0, unscaledWake - clocks.unscaledTime);
        seconds = seconds < 0 ? wake : std::min(seconds, wake);
    }
    if (seconds < 0 || !std::isfinite(seconds))
        return -1;
    // A nanosecond of slack, as the routines' own test of a deadline has: 6.2 - 6 is 200 ms, not 201.
    return int(std::min(std::ceil(seconds * 1000 - 1e-6), double(INT_MAX / 2)));
}

} // namespace desktop
