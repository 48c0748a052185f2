// NewLetterSlot.h — a slot of either board row: its two tiles, cross mark, overlay and letter list.
#pragma once

#include "game/core/Behaviour.h"
#include "game/core/Event.h"
#include "game/play/NewLetterBlock.h"

#include <string>
#include <vector>

namespace ui {
class Node;
}

// Sits on a copy of the slot template ("letterSlotTemplate") and dies with it. The template holds the
// slot's button and, by name, the tiles "questionBlock" and "blockToCross", the image "cross" and the
// overlay "disabledImage". A tap on any part of the slot raises OnBlockTapped with the slot.
class NewLetterSlot : public platform::Behaviour {
public:
    std::string_view TypeName() const override { return "NewLetterSlot"; }

    // Puts a slot on a fresh copy of the template: wires its parts, subscribes to its button and runs
    // the creation steps (DisableCross, then EnableSlot). The node owns the slot.
    static NewLetterSlot* Attach(ui::Node& slotNode);

    ui::Event<NewLetterSlot*> OnBlockTapped;
    bool isQuestionSlot = false;
    NewLetterBlock questionBlock; // The letter of a question slot; the placed letter of an answer slot.
    NewLetterBlock blockToCross; // Shown with the cross while the question letter is in use.
    ui::Node* cross = nullptr;
    bool letterExists = false;
    bool isCrossed = false;
    bool isDisabled = false;
    std::vector<std::string> correctLetters; // Answer slots: letters unfound answers have here.
    ui::Node* disabledImage = nullptr;

    void EnableCross();
    void DisableCross();
    void EnableQuestionBlock();
    void DisableQuestionBlock();
    void EnableSlot();
    void DisableSlot();
    // The tile that shows in the row: the letter tile, or the crossed copy while the letter is in use.
    NewLetterBlock& VisibleBlock() { return isCrossed ? blockToCross : questionBlock; }

    // The driver's names for the states.
    const char* QuestionState() const { return isCrossed ? "used" : isDisabled ? "selected" : "free"; }
    const char* AnswerState() const { return letterExists ? "filled" : "empty"; }

private:
    void Wire();
    void Tapped() { OnBlockTapped.Raise(this); }
};
