// Hints.cpp — the hint button, the hint-video offer, and the rewarded letter (the board's hint rule).
#include "game/content/PrefKeys.h"
#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/PreferenceStore.h"
#include "game/core/Random.h"
#include "game/play/BoardRows.h"
#include "game/play/NewGameManager.h"
#include "game/play/NewLetterSlot.h"
#include "game/services/AdScript.h"
#include "game/services/DeviceServices.h"

namespace {

using boardrows::RowSlots;

void Show(ui::Node* node, bool on)
{
    if (node)
        node->SetActive(on);
}

} // namespace

void NewGameManager::HintBtnEnable(bool enable)
{
    if (hintButton && hintButton->button)
        hintButton->button->interactable = enable;
    isHintBtnEnable = enable;
}

void NewGameManager::ShowHintPrice()
{
    if (!hintButton)
        return;
    // The same test the tap makes: a free hint is left for this word, or the offer of a video comes.
    const bool free = HintsGiven < FreeHints && !isFreeHintsOver;
    ui::Node* freeBadge = hintButton->Find("hintBadgeFree");
    ui::Node* videoBadge = hintButton->Find("hintBadgeVideo");
    if (freeBadge && freeBadge->ActiveSelf() != free)
        freeBadge->SetActive(free);
    if (videoBadge && videoBadge->ActiveSelf() == free)
        videoBadge->SetActive(!free);
}

std::vector<std::string> NewGameManager::GetMatchingStrings(std::string_view hintString) const
{
    return Board::MatchingStrings(hintString, answersToShow);
}

void NewGameManager::OnHintButtonTap()
{
    if (currentQnsSlot)
        DisableTappedSlotQns();
    PlayButtonSound();
    if (HintsGiven < FreeHints && !isFreeHintsOver) {
        platform::Log::Info("OnHintButtonTap -- (HintsGiven < FreeHints)" + std::to_string(HintsGiven)
            + std::to_string(FreeHints));
        ShowOneAnswer();
        // A hint that completed a word has already set the count back to 0, so the next word is free.
        if (HintsGiven == FreeHints)
            isFreeHintsOver = true;
        return;
    }
    platform::Log::Info("OnHintButtonTap -- (HintsGiven > FreeHints)");
    Show(AdHintPanel, true);
    EaseInPanel(AdHintPanel);
    isAdHintPanelActive = true;
}

bool NewGameManager::CanTakeHint() const
{
    if (answersToShow.empty() || RowSlots(answerContent).empty() || RowSlots(questionContent).empty())
        return false;
    // A tested row still flashing or going back; a pause only hides that, it does not end it.
    if (isBlinking || isRemoving)
        return false;
    return !(isGuardHeld && (heldBlinking || heldRemoving));
}

void NewGameManager::ShowOneAnswer()
{
    Board board = boardrows::Read(*this);
    const Board::Hint hint = board.GiveHint([](int n) { return platform::SharedRandom().Range(0, n); });
    if (hint.drawn != -1)
        hintIndex = hint.drawn;
    switch (hint.outcome) {
    case Board::Hint::Outcome::NoBoard:
        platform::Log::Warn("GamePlay: no board or no answer left; the hint places no letter");
        return;
    case Board::Hint::Outcome::NothingToMend:
        platform::Log::Warn("GamePlay: the answer row has no empty or wrong slot; the hint places no letter");
        return;
    case Board::Hint::Outcome::NoLetterThere:
        // Only uneven data (an answer shorter than the row) gets here; the candidates were worked out.
        expectedStrings = board.expectedStrings;
        platform::Log::Warn("GamePlay: the answer '" + hint.source + "' has no letter at position "
            + std::to_string(hint.at) + "; the hint places no letter");
        return;
    case Board::Hint::Outcome::Placed:
        break;
    }
    boardrows::Apply(*this, board);
    RecordHintLetter(hint.source, hint.at);
    PlayDropSound();
    ++HintsGiven;
    ++levelHints;
    if (HintsGiven >= TotalHints)
        isHintsOver = true;
    CheckSlotFilledAndShow();
}

int NewGameManager::AnsContentRandomIndex()
{
    const std::vector<NewLetterSlot*> row = RowSlots(answerContent);
    const int at = boardrows::Read({}, row).RandomEmptySlot(
        [](int n) { return platform::SharedRandom().Range(0, n); });
    hintIndex = at == -1 ? 0 : at;
    return at;
}

int NewGameManager::CheckForWrongLetterSlotIndex(const std::vector<NewLetterSlot*>& childAnsSlots) const
{
    Board board = boardrows::Read({}, childAnsSlots);
    board.expectedStrings = expectedStrings;
    return board.WrongSlot();
}

void NewGameManager::RemoveDuplicateWrongLetterInAnsSlot(
    const std::vector<NewLetterSlot*>& childAnsSlots, const std::string& letterToCheck)
{
    Board board = boardrows::Read({}, childAnsSlots);
    board.answersToShow = answersToShow;
    board.expectedStrings = expectedStrings;
    if (const int at = board.DuplicateWrongSlot(letterToCheck); at != -1) {
        // Its crossed question tile stays crossed: the hint letter now stands for it.
        board.answer[static_cast<std::size_t>(at)].letter.clear();
        board.answer[static_cast<std::size_t>(at)].filled = false;
        boardrows::Apply(board, {}, childAnsSlots);
    }
}

std::vector<int> NewGameManager::GetUsedLetterDetails(const std::string& duplicateLetter,
    const std::vector<NewLetterBlock*>& childQnsBlocks,
    const std::vector<NewLetterSlot*>& childAnsSlots) const
{
    std::vector<NewLetterSlot*> question;
    for (const NewLetterBlock* tile : childQnsBlocks)
        if (tile->currentParentSlot)
            question.push_back(tile->currentParentSlot);
    const Board::Counts counts = boardrows::Read(question, childAnsSlots).UsedLetterCounts(duplicateLetter);
    return { counts.used, counts.placed };
}

void NewGameManager::AdAfterFreeHints()
{
    PlayButtonSound();
    AdScript* ads = AdScript::Instance;
    if (ads && ads->isNetAvailable) {
        if (ads->rewardedAd && ads->rewardedAd->IsLoaded())
            ads->rewardedAd->Show();
        else
            ads->LoadRewardedAd(); // The player taps again once it has loaded.
        return;
    }
    if (!ads)
        platform::Log::Warn("GamePlay: no ad controller plays the hint video");
    if (services::IsAndroid())
        ShowToastOnUiThread("Kindly check your internet connection!");
}

void NewGameManager::ResumeGameIfNoInternet()
{
    PlayButtonSound();
    Show(AdHintPanel, false);
    isAdHintPanelActive = false;
}

void NewGameManager::ContinueGame()
{
    Show(PausePanel, false);
    Show(AdHintPanel, false);
    isAdHintPanelActive = false;
    if (auto* prefs = Prefs())
        prefs->SetInt(prefs::PauseResume, 1);
    isPaused = false;
    isGameOver = false;
    platform::GameTime::SetTimeScale(1);
    RestoreGuards(); // The reward ends a pause as resuming does.
    SetResumeButton();
    AfterVideoAd();
}

void NewGameManager::AfterVideoAd()
{
    // A reward kept waiting for the board may find a letter selected meanwhile; the hint could cross it.
    if (currentQnsSlot)
        DisableTappedSlotQns();
    ShowOneAnswer();
    if (isHintsOver)
        HintBtnEnable(false);
}
