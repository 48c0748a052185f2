// AnswerFlash.h — the colours of the right / wrong flash and the blend between them.
#pragma once

#include "platform/GameTime.h"
#include "platform/Ui.h"

#include <algorithm>

namespace flash {

inline constexpr ui::Color Green { 0, 1, 0, 1 };
inline constexpr ui::Color Red { 1, 0, 0, 1 };
// What the flash alternates with and ends on: white, fully transparent.
inline constexpr ui::Color Rest { 1, 1, 1, 0 };
// Five on-off cycles of two half-steps.
inline constexpr int Cycles = 5;
inline constexpr double HalfStepSeconds = 0.1;

inline ui::Color Lerp(ui::Color from, ui::Color to, float t)
{
    return { from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
        from.a + (to.a - from.a) * t };
}

// The blend factor: seconds of game time since the application started, clamped to 0..1. Reached more
// than a second after launch, a flash therefore shows its colour outright.
inline float Factor() { return static_cast<float>(std::clamp(platform::GameTime::Time(), 0.0, 1.0)); }

} // namespace flash
