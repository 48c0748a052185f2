// BoardRows.h — small helpers over the board's rows shared by the play screen's concerns.
#pragma once

#include "platform/Ui.h"
#include "play/NewLetterSlot.h"

#include <algorithm>
#include <string>
#include <vector>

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

inline bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace boardrows
