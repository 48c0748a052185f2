// BoardRows.h — small helpers over the board's rows shared by the play screen's concerns, and the bridge
// between the rows' nodes and the board model.
#pragma once

#include "game/core/Ui.h"
#include "game/play/Board.h"
#include "game/play/NewLetterSlot.h"

#include <algorithm>
#include <string>
#include <vector>

class NewGameManager;

namespace boardrows {

// The slots of a row in its current order (the shuffle moves question slots within their row).
inline std::vector<NewLetterSlot*> RowSlots(ui::Node* row)
{
    std::vector<NewLetterSlot*> slots;
    if (!row)
        return slots;
    slots.reserve(row->ChildCount());
    for (const auto& child : row->Children())
        if (auto* slot = child->GetBehaviour<NewLetterSlot>())
            slots.push_back(slot);
    return slots;
}

// The tap the frame loop delivers to a slot: its button's click, which the slot raises as OnBlockTapped.
inline void Tap(NewLetterSlot& slot)
{
    ui::Node& node = slot.GetNode();
    if (node.button && node.button->interactable)
        node.button->onClick.Raise(&node);
}

inline bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The board the given slots show, with no answer lists.
Board Read(const std::vector<NewLetterSlot*>& question, const std::vector<NewLetterSlot*>& answer);
// The board the play screen shows: both rows in their order and the screen's answer lists.
Board Read(const NewGameManager& m);

// Makes the given slots show `board`, touching only what differs: an answer slot's letter, whether it is
// filled and its correct letters; whether a question letter is used (crossed). A selection stays as it
// is. The slots must be the ones `board` was read from.
void Apply(const Board& board, const std::vector<NewLetterSlot*>& question,
    const std::vector<NewLetterSlot*>& answer);
// Makes the play screen show `board`: both rows, and its answer lists and candidates.
void Apply(NewGameManager& m, const Board& board);

} // namespace boardrows
