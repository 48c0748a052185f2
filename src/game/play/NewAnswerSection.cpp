// NewAnswerSection.cpp — the answer section's own green and red flash.
#include "game/play/NewAnswerSection.h"

#include "game/play/AnswerFlash.h"
#include "game/play/NewGameManager.h"

void NewAnswerSection::EnableGreen() { StartRoutine(BlinkColor(flash::Green)); }

void NewAnswerSection::EnableRed() { StartRoutine(BlinkColor(flash::Red)); }

platform::TimedRoutine NewAnswerSection::BlinkColor(ui::Color colorToBlink)
{
    for (int cycle = 0; cycle < flash::Cycles; ++cycle) {
        // Raised anew each cycle, so a flag cleared elsewhere during a wait comes back up with the
        // next cycle.
        NewGameManager::isBlinking = true;
        lerpedColor = flash::Lerp(flash::Rest, colorToBlink, flash::Factor());
        if (GetNode().image)
            GetNode().image->color = lerpedColor;
        co_await platform::WaitSeconds(flash::HalfStepSeconds);
        lerpedColor = flash::Lerp(colorToBlink, flash::Rest, flash::Factor());
        if (GetNode().image)
            GetNode().image->color = lerpedColor;
        // Two half-steps of 0.1 s over five cycles hold the flag for about one second, even when
        // the node has no image.
        co_await platform::WaitSeconds(flash::HalfStepSeconds);
    }
    // The last blend depends on Factor(), so the resting colour is written outright.
    if (GetNode().image)
        GetNode().image->color = flash::Rest;
    lerpedColor = flash::Rest;
    NewGameManager::isBlinking = false;
}
