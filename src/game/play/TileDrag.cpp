// TileDrag.cpp — a question tile dragged onto an answer slot: it follows the pointer, drops as two taps.
#include "game/core/GameTime.h"
#include "game/play/BoardRows.h"
#include "game/play/NewGameManager.h"
#include "game/play/NewLetterSlot.h"

void NewGameManager::OnQuestionBlockDragged(NewLetterSlot& slot, const ui::DragStep& step)
{
    using Phase = ui::DragStep::Phase;
    if (step.phase == Phase::Begin) {
        EndTileDrag(true);
        ui::Node* tile = slot.questionBlock.Node();
        // A tile the board cannot give now stays put, as its tap would select nothing.
        if (!IsInputOpen() || slot.isCrossed || !tile)
            return;
        LandTravel(tile); // The drag takes it from its slot, not from where a travel had it.
        tileDrag = { &slot, tile, tile->rect.offsetMin, tile->rect.offsetMax,
            tile->image && tile->image->raycastTarget };
        // Drawn over both rows, and out of the way of the drop's hit test.
        tile->motionOnTop = true;
        if (tile->image)
            tile->image->raycastTarget = false;
    }
    if (tileDrag.slot != &slot)
        return;
    if (step.phase == Phase::Drop) {
        NewLetterSlot* target = step.target ? step.target->GetBehaviour<NewLetterSlot>() : nullptr;
        // Dropped on an answer slot: the two taps, whose rules decide (a filled slot keeps its letter).
        // The placed letter travels from where the tile was let go, which the last layout holds.
        if (target && !target->isQuestionSlot && IsInputOpen()) {
            boardrows::Tap(slot);
            boardrows::Tap(*target);
        }
        EndTileDrag(!slot.isCrossed);
        return;
    }
    // The tile's offsets are in its parent's units; the pointer's are reference pixels.
    ui::Node* tile = tileDrag.tile;
    const ui::Node* parent = tile->Parent();
    const float scale = parent && parent->worldScale > 0 ? parent->worldScale : 1;
    const ui::Vec2 d { (step.point.x - step.start.x) / scale, (step.point.y - step.start.y) / scale };
    tile->rect.offsetMin = { tileDrag.homeMin.x + d.x, tileDrag.homeMin.y + d.y };
    tile->rect.offsetMax = { tileDrag.homeMax.x + d.x, tileDrag.homeMax.y + d.y };
}

void NewGameManager::EndTileDrag(bool glideHome)
{
    if (!tileDrag.slot)
        return;
    const TileDrag drag = tileDrag;
    tileDrag = {};
    ui::Node* tile = drag.tile;
    const ui::Vec2 away { tile->rect.offsetMin.x - drag.homeMin.x, tile->rect.offsetMin.y - drag.homeMin.y };
    tile->rect.offsetMin = drag.homeMin;
    tile->rect.offsetMax = drag.homeMax;
    tile->motionOnTop = false;
    // As a travel lands: a tile its slot hid on the way stays without touches.
    if (tile->image)
        tile->image->raycastTarget = drag.tookTouches && tile->ActiveSelf();
    if (!glideHome || (away.x == 0 && away.y == 0))
        return;
    // From where it was let go back into its slot, as a letter travels between the rows.
    tileTravels.push_back(
        { tile, drag.homeMin, drag.homeMax, away, platform::GameTime::UnscaledTime(), drag.tookTouches });
    tile->rect.offsetMin = { drag.homeMin.x + away.x, drag.homeMin.y + away.y };
    tile->rect.offsetMax = { drag.homeMax.x + away.x, drag.homeMax.y + away.y };
    tile->motionOnTop = true;
    if (tile->image)
        tile->image->raycastTarget = false;
    if (!IsRoutineRunning(tileTravel))
        tileTravel = StartRoutine(TravelTiles(boardGeneration));
}
