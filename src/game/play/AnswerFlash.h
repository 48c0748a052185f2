// AnswerFlash.h — the colours of the right / wrong flash and the blend between them.
#pragma once

#include "game/core/GameTime.h"
#include "game/core/Ui.h"

#include <algorithm>

namespace flash {

inline constexpr ui::Color Green { 0, 1, 0, 1 };
inline constexpr ui::Color Red { 1, 0, 0, 1 };
// What the flash alternates with and ends on: white, fully transparent.
inline constexpr ui::Color Rest { 1, 1, 1, 0 };
// The two above are the verdict's colours as the game keeps them (`lerpedColor`); the tray is drawn in
// the art's own green and red instead (the right and wrong badges' discs), which the cream tiles stay
// readable on.
inline constexpr ui::Color DrawnGreen { 0x2E / 255.0f, 0x9E / 255.0f, 0x62 / 255.0f, 1 };
inline constexpr ui::Color DrawnRed { 0xD6 / 255.0f, 0x45 / 255.0f, 0x45 / 255.0f, 1 };
// Five on-off cycles of two half-steps.
inline constexpr int Cycles = 5;
inline constexpr double HalfStepSeconds = 0.1;

// The drawn colour of a verdict colour; any other colour is drawn as it is.
inline ui::Color Drawn(ui::Color verdict)
{
    return verdict == Green ? DrawnGreen : verdict == Red ? DrawnRed : verdict;
}

inline ui::Color Lerp(ui::Color from, ui::Color to, float t)
{
    // The ends exactly: from + (to - from) rounds away from `to` for most colours.
    if (t >= 1)
        return to;
    if (t <= 0)
        return from;
    return { from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
        from.a + (to.a - from.a) * t };
}

// The blend factor: seconds of game time since the application started, clamped to 0..1. Reached more
// than a second after launch, a flash therefore shows its colour outright.
inline float Factor() { return static_cast<float>(std::clamp(platform::GameTime::Time(), 0.0, 1.0)); }

} // namespace flash
