// WordEntry.cpp — the tap rules of both rows, the candidate check, the full-row check and letter return.
#include "game/content/GlobalData.h"
#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/TimedRoutine.h"
#include "game/play/BoardRows.h"
#include "game/play/ExtensionClass.h"
#include "game/play/Motion.h"
#include "game/play/NewGameManager.h"
#include "game/play/NewLetterSlot.h"
#include "game/services/DeviceServices.h"

#include <algorithm>

namespace {

using boardrows::Contains;
using boardrows::RowSlots;

void ShowOverlay(NewLetterSlot& slot, bool on, ui::Color tint)
{
    if (!slot.disabledImage)
        return;
    slot.disabledImage->SetActive(on);
    if (slot.disabledImage->image)
        slot.disabledImage->image->color = tint;
}

// Puts a travelling tile back in its slot as the template has it.
void Land(const NewGameManager::TileTravel& t)
{
    t.tile->rect.offsetMin = t.homeMin;
    t.tile->rect.offsetMax = t.homeMax;
    t.tile->motionOnTop = false;
    // The slot hides a tile together with its touches; one hidden on the way stays without them.
    if (t.tile->image)
        t.tile->image->raycastTarget = t.tookTouches && t.tile->ActiveSelf();
}

} // namespace

void NewGameManager::DisableTappedSlotQns()
{
    if (currentQnsSlot) {
        currentQnsSlot->isDisabled = false;
        ShowOverlay(*currentQnsSlot, false, ui::Color { 1, 1, 1, 1 });
    }
    currentQnsSlot = nullptr;
}

void NewGameManager::OnQuestionBlockTapped(NewLetterSlot& slot)
{
    if (isPaused)
        return; // The board stands still under the pause panel.
    if (currentQnsSlot)
        DisableTappedSlotQns();
    if (slot.isCrossed)
        return;
    if (isBlinking || isRemoving)
        return;
    currentQnsSlot = &slot;
    slot.isDisabled = true;
    ShowOverlay(slot, true, fadeWhiteColor);
    PlayRemoveSound();
}

void NewGameManager::OnAnswerBlockTapped(NewLetterSlot& slot)
{
    if (isPaused)
        return;
    if (isRemoving || isBlinking)
        return;
    if (currentQnsSlot && !slot.letterExists && !slot.isDisabled) {
        NewLetterSlot& q = *currentQnsSlot;
        PlayDropSound();
        currentAnsSlot = &slot;
        slot.EnableQuestionBlock();
        slot.letterExists = true;
        slot.questionBlock.Letter(q.questionBlock.Letter());
        q.EnableCross();
        q.DisableQuestionBlock();
        q.letterExists = false;
        StartTravel(slot.questionBlock.Node(), q.questionBlock.Node());
        std::erase(placedOrder, &slot);
        placedOrder.push_back(&slot);
    } else if (!currentQnsSlot && slot.letterExists && !slot.isDisabled) {
        PlayRemoveSound();
        // The question slot that takes the letter back is the one whose letter comes back into view.
        std::vector<NewLetterSlot*> usedBefore;
        for (NewLetterSlot* q : RowSlots(questionContent))
            if (q->isCrossed)
                usedBefore.push_back(q);
        EnableQnsSlot(slot.questionBlock.Letter());
        for (NewLetterSlot* q : usedBefore)
            if (!q->isCrossed)
                StartTravel(q->questionBlock.Node(), slot.questionBlock.Node());
        slot.letterExists = false;
        slot.questionBlock.Letter(std::string());
        if (!isHintBtnEnable)
            HintBtnEnable(true);
    }
    DisableTappedSlotQns();
    currentQnsSlot = nullptr;
    currentAnsSlot = nullptr;
    CheckForCorrectLetterString("OnAnswerBlockTapped");
    CheckSlotFilledAndShow();
}

void NewGameManager::EnableQnsSlot(const std::string& letter)
{
    const std::vector<NewLetterSlot*> row = RowSlots(questionContent);
    Board board = boardrows::Read(row, {});
    if (const int at = board.FirstLetter(letter, true); at != -1) {
        board.question[static_cast<std::size_t>(at)].state = Board::State::Free;
        boardrows::Apply(board, row, {});
    }
}

void NewGameManager::CheckForCorrectLetterString(std::string_view /*fromWhere*/)
{
    expectedStrings = boardrows::Read(*this).Candidates();
}

void NewGameManager::CheckSlotFilledAndShow()
{
    const auto [word, full] = boardrows::Read(*this).Spell();
    if (full && answerContent && answerContent->ChildCount() > 0) {
        if (CheckForAnswer(word))
            UpdatesAfterGreen();
        if (!answersToShow.empty()) {
            std::erase_if(letterReturns, [this](platform::RoutineId id) { return !IsRoutineRunning(id); });
            letterReturns.push_back(StartRoutine(DisableQnsCrossSlots(boardGeneration)));
            letterReturns.push_back(StartRoutine(DisableAnsLetterSlots(boardGeneration)));
        }
    }
    // The count labels agree once every answer is found; with no puzzle there is nothing to win.
    const bool complete = !answers.empty()
        && (completeGame && completedGame ? completeGame->text == completedGame->text
                                          : answersToShow.empty());
    if (complete)
        StartRoutine(DelayWellDonePopup(word));
}

bool NewGameManager::CheckForAnswer(const std::string& word)
{
    HintBtnEnable(false);
    isRemoving = true;
    if (!Contains(answersToShow, word)) {
        EnableRed();
        // A word found before gets its own badge, and its chip in the found-words area lights up.
        if (Contains(answersShowed, word) && PointAtFoundWord(word) && resultMark && resultMark->image)
            resultMark->image->picture = "UI_Icon_AlreadyFound";
        if (Contains(answersShowed, word) && services::IsAndroid())
            ShowToastOnUiThread(ExtensionClass::ToUpperInvariant(word) + ": Word already found");
        platform::Log::Info("ShowRedGlow");
        return false;
    }
    EnableGreen();
    RemoveWordFromListAndCorrectLetters(word);
    platform::Log::Info("ShowGreenGlow");
    return true;
}

void NewGameManager::RemoveWordFromListAndCorrectLetters(const std::string& word)
{
    Board board = boardrows::Read(*this);
    board.Found(word);
    boardrows::Apply(*this, board);
}

void NewGameManager::UpdatesAfterGreen()
{
    expectedStrings.clear();
    SetPercentageCounter();
    UpdateGameDetails(GlobalData::level);
    ShowFoundWords(answersShowed.empty() ? std::string() : answersShowed.back());
}

platform::TimedRoutine NewGameManager::DisableAnsLetterSlots(std::uint64_t board)
{
    while (isBlinking)
        co_await platform::WaitSeconds(0.1);
    if (board != boardGeneration)
        co_return;
    std::vector<NewLetterBlock*> tiles;
    for (NewLetterSlot* slot : RowSlots(answerContent))
        tiles.push_back(&slot->VisibleBlock());
    for (NewLetterBlock* tile : tiles) {
        tile->Letter(std::string());
        if (tile->currentParentSlot)
            tile->currentParentSlot->letterExists = false;
        co_await platform::WaitSeconds(0.2);
        if (board != boardGeneration)
            co_return; // The board was taken away meanwhile; its tiles are gone.
    }
    HintBtnEnable(true);
    isRemoving = false;
}

platform::TimedRoutine NewGameManager::DisableQnsCrossSlots(std::uint64_t board)
{
    while (isBlinking)
        co_await platform::WaitSeconds(0.1);
    if (board != boardGeneration)
        co_return;
    std::vector<NewLetterBlock*> tiles;
    for (NewLetterSlot* slot : RowSlots(questionContent))
        tiles.push_back(&slot->VisibleBlock());
    // Each letter is drawn going back from an answer slot that shows it, taken left to right.
    std::vector<NewLetterSlot*> shown = RowSlots(answerContent);
    std::erase_if(shown, [](NewLetterSlot* a) { return a->questionBlock.Letter().empty(); });
    for (NewLetterBlock* tile : tiles) {
        NewLetterSlot* slot = tile->currentParentSlot;
        if (slot && slot->isQuestionSlot && slot->isCrossed) {
            slot->EnableQuestionBlock();
            slot->DisableCross();
            slot->letterExists = true;
            const std::string& letter = slot->questionBlock.Letter();
            const auto from = std::find_if(shown.begin(), shown.end(),
                [&letter](NewLetterSlot* a) { return a->questionBlock.Letter() == letter; });
            if (from != shown.end()) {
                StartTravel(slot->questionBlock.Node(), (*from)->questionBlock.Node());
                shown.erase(from);
            }
        }
        co_await platform::WaitSeconds(0.2);
        if (board != boardGeneration)
            co_return;
    }
}

void NewGameManager::RemoveBothSlots()
{
    // The letter-return routines hold tiles of this board.
    for (platform::RoutineId id : letterReturns)
        StopRoutine(id);
    letterReturns.clear();
    StopTravels();
    EndTileDrag(false);
    placedOrder.clear();
    for (ui::Node* row : { questionContent, answerContent }) {
        if (!row)
            continue;
        while (row->ChildCount() > 0)
            row->Child(row->ChildCount() - 1)->Destroy();
    }
    questionSlots.clear();
    answerSlots.clear();
    // The selection and the slot being filled were slots of this board.
    currentQnsSlot = nullptr;
    currentAnsSlot = nullptr;
    previousAnsSlot = nullptr;
    ++boardGeneration;
    levelHints = 0;
    isRemoving = false;
    isBlinking = false;
    ForgetHeldGuards(); // A pause under way must not give back guards of a board that is gone.
}

void NewGameManager::StartTravel(ui::Node* tile, const ui::Node* from)
{
    if (!tile || !from || tile == from)
        return;
    auto at = std::find_if(
        tileTravels.begin(), tileTravels.end(), [tile](const TileTravel& t) { return t.tile == tile; });
    if (at == tileTravels.end())
        at = tileTravels.insert(tileTravels.end(),
            { tile, tile->rect.offsetMin, tile->rect.offsetMax, {}, 0,
                tile->image && tile->image->raycastTarget });
    // The world rectangles are the last frame's, where the player saw both tiles.
    const ui::Vec2 d = motion::OffsetToward(*tile, *from);
    const ui::Vec2 drawn { tile->rect.offsetMin.x - at->homeMin.x, tile->rect.offsetMin.y - at->homeMin.y };
    at->from = { drawn.x + d.x, drawn.y + d.y };
    at->startedAt = platform::GameTime::UnscaledTime();
    // Drawn where it starts from this very frame, before the routine's first step.
    tile->rect.offsetMin = { at->homeMin.x + at->from.x, at->homeMin.y + at->from.y };
    tile->rect.offsetMax = { at->homeMax.x + at->from.x, at->homeMax.y + at->from.y };
    // A flying tile is drawn over both rows and must not catch a tap meant for the slot under it; its
    // own slot still takes taps where it stands.
    tile->motionOnTop = true;
    if (tile->image)
        tile->image->raycastTarget = false;
    if (!IsRoutineRunning(tileTravel))
        tileTravel = StartRoutine(TravelTiles(boardGeneration));
}

void NewGameManager::StopTravels()
{
    StopRoutine(tileTravel);
    tileTravel = 0;
    for (const TileTravel& t : tileTravels)
        Land(t);
    tileTravels.clear();
}

void NewGameManager::LandTravel(ui::Node* tile)
{
    std::erase_if(tileTravels, [tile](const TileTravel& t) {
        if (t.tile != tile)
            return false;
        Land(t);
        return true;
    });
}

platform::TimedRoutine NewGameManager::TravelTiles(std::uint64_t board)
{
    while (!tileTravels.empty()) {
        co_await platform::NextFrame();
        if (board != boardGeneration)
            co_return; // The board was taken away with its tiles.
        const double now = platform::GameTime::UnscaledTime();
        std::erase_if(tileTravels, [now](const TileTravel& t) {
            const double gone = (now - t.startedAt) / motion::TravelSeconds;
            const float left = motion::Left(gone);
            const ui::Vec2 d { t.from.x * left, t.from.y * left };
            t.tile->rect.offsetMin = { t.homeMin.x + d.x, t.homeMin.y + d.y };
            t.tile->rect.offsetMax = { t.homeMax.x + d.x, t.homeMax.y + d.y };
            if (gone < 1)
                return false;
            Land(t);
            return true;
        });
    }
    tileTravel = 0;
}
