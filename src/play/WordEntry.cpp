// WordEntry.cpp — the tap rules of both rows, the candidate check, the full-row check and letter return.
#include "content/GlobalData.h"
#include "platform/Log.h"
#include "platform/TimedRoutine.h"
#include "play/BoardRows.h"
#include "play/ExtensionClass.h"
#include "play/NewGameManager.h"
#include "play/NewLetterSlot.h"
#include "services/DeviceServices.h"

#include <algorithm>

namespace {

using boardrows::Contains;
using boardrows::RowSlots;

// The tint is written even when the overlay is being hidden, so a deselected slot goes back to
// plain white and not to the selection's fade.
void ShowOverlay(NewLetterSlot& slot, bool on, ui::Color tint)
{
    if (!slot.disabledImage)
        return;
    slot.disabledImage->SetActive(on);
    if (slot.disabledImage->image)
        slot.disabledImage->image->color = tint;
}

} // namespace

// Drops the selected question tile, if there is one. Nothing has been crossed or moved at that
// point, so clearing the flag and the overlay undoes the whole selection.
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
    // The old selection goes before the checks below, so a tap on a crossed tile still deselects,
    // while a second tap on the selected tile selects it again.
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

// With a question tile selected, an empty slot takes its letter; with none selected, a filled slot
// gives its letter back. A selected tile tapped onto a filled slot changes neither row and only
// loses the selection.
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
        // The crossed tile keeps its letter, because the hint code and the letter return find it
        // again by letter and cross.
        q.EnableCross();
        q.DisableQuestionBlock();
        q.letterExists = false;
    } else if (!currentQnsSlot && slot.letterExists && !slot.isDisabled) {
        PlayRemoveSound();
        // Must run before the slot's letter is cleared below, since that letter decides which
        // question tile comes back.
        EnableQnsSlot(slot.questionBlock.Letter());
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

// Gives back one question tile per call: if two tiles with the same letter are crossed, the other
// stays crossed for the letter still placed. Without a match the row is left alone.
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

// Tests a full row, starts the return of its letters, then looks for a win. When the last answer
// is found no return starts; the row stays up until the well-done popup removes it.
void NewGameManager::CheckSlotFilledAndShow()
{
    const auto [word, full] = boardrows::Read(*this).Spell();
    if (full && answerContent && answerContent->ChildCount() > 0) {
        if (CheckForAnswer(word))
            UpdatesAfterGreen();
        if (!answersToShow.empty()) {
            // Finished routines are dropped first, so the list doesn't grow with every tested word
            // and RemoveBothSlots stops only what may still run.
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
    // Blocks taps on both rows beyond the flash itself. DisableAnsLetterSlots lifts it after the
    // last letter, or RemoveBothSlots when the board goes.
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

// Serves both a word just found and the words SetGameField restores, so it plays no sound and
// starts no flash.
void NewGameManager::RemoveWordFromListAndCorrectLetters(const std::string& word)
{
    Board board = boardrows::Read(*this);
    board.Found(word);
    boardrows::Apply(*this, board);
}

void NewGameManager::UpdatesAfterGreen()
{
    // Until candidates are worked out again, a hint judges placed letters by each slot's
    // correctLetters.
    expectedStrings.clear();
    SetPercentageCounter();
    UpdateGameDetails(GlobalData::level);
    ShowFoundWords(answersShowed.empty() ? std::string() : answersShowed.back());
}

platform::TimedRoutine NewGameManager::DisableAnsLetterSlots(std::uint64_t board)
{
    while (isBlinking)
        co_await platform::WaitSeconds(0.1);
    // RemoveBothSlots also clears isBlinking, so the wait above can end because the board went
    // away.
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
    // Reached only after every tile is emptied, one each 0.2 seconds: a row of five holds the
    // guard for about a second after the flash.
    HintBtnEnable(true);
    isRemoving = false;
}

platform::TimedRoutine NewGameManager::DisableQnsCrossSlots(std::uint64_t board)
{
    while (isBlinking)
        co_await platform::WaitSeconds(0.1);
    if (board != boardGeneration)
        co_return;
    // Collected once, so a shuffle during the return can't make the loop skip a tile or visit one
    // twice.
    std::vector<NewLetterBlock*> tiles;
    for (NewLetterSlot* slot : RowSlots(questionContent))
        tiles.push_back(&slot->VisibleBlock());
    for (NewLetterBlock* tile : tiles) {
        NewLetterSlot* slot = tile->currentParentSlot;
        if (slot && slot->isQuestionSlot && slot->isCrossed) {
            slot->EnableQuestionBlock();
            slot->DisableCross();
            slot->letterExists = true;
        }
        // Uncrossed tiles wait too, which keeps this row in step with the answer row.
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
    for (ui::Node* row : { questionContent, answerContent }) {
        if (!row)
            continue;
        // Ends only because Destroy takes the child out of the row at once.
        while (row->ChildCount() > 0)
            row->Child(row->ChildCount() - 1)->Destroy();
    }
    questionSlots.clear();
    answerSlots.clear();
    // The selection and the slot being filled were slots of this board.
    currentQnsSlot = nullptr;
    currentAnsSlot = nullptr;
    previousAnsSlot = nullptr;
    // Ends routines that aren't in letterReturns, such as SlideQuestionRow, at their next check of
    // the number.
    ++boardGeneration;
    // The routine that would have cleared this was stopped above; left set, it would block every
    // later tap.
    isRemoving = false;
    isBlinking = false;
    ForgetHeldGuards(); // A pause under way must not give back guards of a board that is gone.
}
