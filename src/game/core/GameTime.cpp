// GameTime.cpp — advancing the game's clocks once per frame.
#include "game/core/GameTime.h"

namespace platform {

void GameTime::Advance(double dt)
{
    unscaledDeltaTime = dt;
    unscaledTime += dt;
    deltaTime = dt * timeScale;
    time += deltaTime;
}

// The rate must stay the same between calls, since all ticks are divided by it: after 60 ticks at
// 60, one at 30 would put unscaled time at 61/30, about 2.03 seconds.
void GameTime::AdvanceTick(double framesPerSecond)
{
    ++ticks;
    double before = unscaledTime;
    unscaledTime = static_cast<double>(ticks) / framesPerSecond;
    unscaledDeltaTime = unscaledTime - before;
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
}

void GameTime::Reset()
{
    time = unscaledTime = deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    frameCount = 0;
    ticks = 0;
}

} // namespace platform
