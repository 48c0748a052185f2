// NewAnswerSection.h — a board component for one group of answer slots with a flash of its own.
#pragma once

#include "game/core/Behaviour.h"
#include "game/core/Ui.h"

class NewLetterSlot;

// The group's content: the one slot it holds.
struct NewAnswerContent {
    NewLetterSlot* letterSlot = nullptr;
};

// Does nothing when created or per frame; the play screen's own verdict does not use it. Its flash is
// the play screen's (five on-off cycles of 0.1 s half-steps ending on transparent white, holding the
// class-wide isBlinking), without sound, on the image of its own node.
class NewAnswerSection : public platform::Behaviour {
public:
    std::string_view TypeName() const override { return "NewAnswerSection"; }

    bool isDisabled = false;
    bool isCorrectlyFilled = false;
    NewAnswerContent answerContent;
    ui::Color lerpedColor { 1, 1, 1, 1 };

    void EnableGreen();
    void EnableRed();
    platform::TimedRoutine BlinkColor(ui::Color colorToBlink);
};
