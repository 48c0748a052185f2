// HeadlessClock.h — the driver's clock: the system's local time until a `clock` command sets one.
#pragma once

#include "game/core/Clock.h"

#include <cstdint>
#include <optional>

namespace headless {

// Runs on the driver's frames, not on the system's time: every frame the driver runs (in front or in
// the background, as a real day goes on while the game waits) adds 1/60 s. Until Set is called Now is
// the real local time; MonotonicSeconds is always frames / 60, so runs repeat.
class HeadlessClock final : public platform::Clock {
public:
    explicit HeadlessClock(const platform::Clock& system);

    platform::LocalTime Now() const override;
    double MonotonicSeconds() const override;

    // From now on Now reports `time`, moved on by the frames run after this call.
    void Set(const platform::LocalTime& time);
    // The driver ran one frame.
    void Tick() { ++frames; }

private:
    const platform::Clock& system;
    std::int64_t frames = 0;
    std::optional<platform::LocalTime> setTime;
    std::int64_t framesAtSet = 0;
};

} // namespace headless
