// NewLetterSlot.cpp — wiring a slot to its template copy, and its show / hide operations.
#include "game/play/NewLetterSlot.h"

#include "game/core/Log.h"
#include "game/core/Ui.h"

#include <memory>

namespace {

// Finds the named parts of a slot template copy and switches them on and off to show the slot's
// state. Attach wires first, because the show and hide steps work on the nodes that Wire finds; a
// part that was not found is skipped by the null checks. The crossed and disabled flags are set
// even then, and they vary independently, since the cross and the overlay have separate parts.
void Show(ui::Node* node, bool on)
{
    if (node)
        node->SetActive(on);
}

// Lets touches on a tile reach the slot's button, or stops the tile from taking any.
void TakeTouches(ui::Node* tile, bool on)
{
    if (!tile)
        return;
    // The touch group is created on first use, so a tile without one can still be switched.
    if (!tile->touchGroup)
        tile->touchGroup.emplace();
    tile->touchGroup->blocksTouches = on;
}

} // namespace

NewLetterSlot* NewLetterSlot::Attach(ui::Node& slotNode)
{
    auto* slot = static_cast<NewLetterSlot*>(slotNode.AddBehaviour(std::make_unique<NewLetterSlot>()));
    slot->Wire();
    // Gives a known start whatever the template copy shows: no cross, no overlay, question tile
    // on.
    slot->DisableCross();
    slot->EnableSlot();
    return slot;
}

void NewLetterSlot::Wire()
{
    ui::Node& root = GetNode();
    ui::Node* main = root.Find("questionBlock");
    ui::Node* copy = root.Find("blockToCross");
    cross = root.Find("cross");
    disabledImage = root.Find("disabledImage");
    if (!main || !copy || !cross || !disabledImage)
        platform::Log::Warn("GamePlay: the slot template lacks questionBlock, blockToCross, cross or "
                            "disabledImage; that part of the slot is not shown");
    questionBlock.Bind(main, this);
    blockToCross.Bind(copy, this);
    if (root.button)
        root.button->onClick.Subscribe([this](ui::Node*) { Tapped(); });
    else
        platform::Log::Warn("GamePlay: the slot template has no button; its slots take no taps");
}

// A crossed slot reads "used" in QuestionState even when it is also disabled, as isCrossed is
// tested first.
void NewLetterSlot::EnableCross()
{
    Show(blockToCross.Node(), true);
    Show(cross, true);
    isCrossed = true;
}

void NewLetterSlot::DisableCross()
{
    Show(blockToCross.Node(), false);
    Show(cross, false);
    isCrossed = false;
}

void NewLetterSlot::EnableQuestionBlock()
{
    Show(questionBlock.Node(), true);
    TakeTouches(questionBlock.Node(), true);
}

void NewLetterSlot::DisableQuestionBlock()
{
    Show(questionBlock.Node(), false);
    TakeTouches(questionBlock.Node(), false);
}

void NewLetterSlot::EnableSlot()
{
    Show(disabledImage, false);
    isDisabled = false;
    EnableQuestionBlock();
}

void NewLetterSlot::DisableSlot()
{
    Show(disabledImage, true);
    isDisabled = true;
    DisableQuestionBlock();
}
