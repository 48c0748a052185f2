// GameTime.h — the game's clocks: scaled game time, unscaled time and the time scale.
#pragma once

#include <cstdint>

namespace platform {

// One process-wide clock advanced only by the frame loop (never read from the wall clock by game code).
// Game time stands still while timeScale is 0; unscaled time always runs while the game is in front.
class GameTime {
public:
    static double Time() { return time; }
    static double UnscaledTime() { return unscaledTime; }
    static double DeltaTime() { return deltaTime; }
    static double UnscaledDeltaTime() { return unscaledDeltaTime; }
    static float TimeScale() { return timeScale; }
    static void SetTimeScale(float scale) { timeScale = scale < 0 ? 0 : scale; }
    // Seconds since the application started (unscaled).
    static double SinceStartup() { return unscaledTime; }
    static std::int64_t FrameCount() { return frameCount; }

    // Frame loop only: count one frame.
    static void BeginFrame() { ++frameCount; }
    // Frame loop only: advance the clocks by dt seconds of real time.
    static void Advance(double dt);
    // Frame loop only: the headless driver's simulated clock, one tick of 1/fps seconds. Unscaled time
    // is kept as ticks / fps exactly, so long runs do not drift.
    static void AdvanceTick(double framesPerSecond);
    // Tests and launch: back to zero, scale 1.
    static void Reset();

private:
    static inline double time = 0;
    static inline double unscaledTime = 0;
    static inline double deltaTime = 0;
    static inline double unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline std::int64_t frameCount = 0;
    static inline std::int64_t ticks = 0;
};

} // namespace platform
