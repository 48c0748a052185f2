// Hints.cpp — the hint button, the hint-video offer, the rewarded letter, and the board rules of a hint.
#include "content/PrefKeys.h"
#include "platform/GameTime.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "play/ExtensionClass.h"
#include "play/BoardRows.h"
#include "play/NewGameManager.h"
#include "play/NewLetterSlot.h"
#include "services/AdScript.h"
#include "services/DeviceServices.h"

#include <algorithm>

namespace {

using boardrows::Contains;
using boardrows::RowSlots;

// Whether `word` has the (lower-case) letter `lower` at position i; a position past its end has none.
bool HasAt(const std::string& word, std::size_t i, const std::string& lower)
{
    return !lower.empty() && i < word.size() && word.compare(i, lower.size(), lower) == 0;
}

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

std::vector<std::string> NewGameManager::GetMatchingStrings(std::string_view hintString) const
{
    struct Constraint {
        std::size_t at;
        char letter;
    };
    std::vector<Constraint> constraints;
    for (std::size_t i = 0; i < hintString.size(); ++i)
        if (ExtensionClass::IsLetter(hintString[i]))
            constraints.push_back({ i, ExtensionClass::ToLower(hintString[i]) });
    std::vector<std::string> matches;
    if (constraints.empty())
        return matches;
    for (const auto& answer : answersToShow) {
        bool fits = true;
        for (const auto& c : constraints)
            if (c.at >= answer.size() || answer[c.at] != c.letter) {
                fits = false; // A position past the end of the answer matches nothing.
                break;
            }
        if (fits)
            matches.push_back(answer);
    }
    return matches;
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
    const std::vector<NewLetterSlot*> childAnsSlots = RowSlots(answerContent);
    std::vector<NewLetterBlock*> childQnsBlocks;
    for (NewLetterSlot* slot : RowSlots(questionContent))
        childQnsBlocks.push_back(&slot->VisibleBlock());
    if (childAnsSlots.empty() || answersToShow.empty()) {
        platform::Log::Warn("GamePlay: no board or no answer left; the hint places no letter");
        return;
    }
    const bool anyEmpty = std::any_of(
        childAnsSlots.begin(), childAnsSlots.end(), [](const NewLetterSlot* s) { return !s->letterExists; });
    // Judged against the candidates as they stand, before they are worked out again below.
    const int wrongAt = CheckForWrongLetterSlotIndex(childAnsSlots);
    if (!anyEmpty && wrongAt == -1) {
        platform::Log::Warn("GamePlay: the answer row has no empty or wrong slot; the hint places no letter");
        return;
    }
    const int randomAt = anyEmpty ? AnsContentRandomIndex() : -1;
    CheckForCorrectLetterString("ShowOneAnswer");
    const std::string source = !expectedStrings.empty() ? expectedStrings.front() : answersToShow.front();
    const int at = wrongAt == -1 ? randomAt : wrongAt;
    const auto p = static_cast<std::size_t>(at);
    if (p >= source.size()) {
        // Only uneven data (an answer shorter than the row) gets here.
        platform::Log::Warn("GamePlay: the answer '" + source + "' has no letter at position "
            + std::to_string(at) + "; the hint places no letter");
        return;
    }
    const std::string replaced = wrongAt == -1 ? std::string() : childAnsSlots[p]->questionBlock.Letter();
    const std::string letter(1, ExtensionClass::ToUpper(source[p]));

    NewLetterSlot& target = *childAnsSlots[p];
    target.questionBlock.Letter(letter);
    target.letterExists = true;
    RemoveDuplicateWrongLetterInAnsSlot(childAnsSlots, letter);

    // Every placed letter stands for one crossed question tile of the same letter.
    const std::vector<int> counts = GetUsedLetterDetails(letter, childQnsBlocks, childAnsSlots);
    if (counts[0] != counts[1]) {
        for (NewLetterBlock* tile : childQnsBlocks) {
            NewLetterSlot* slot = tile->currentParentSlot;
            if (slot && slot->questionBlock.Letter() == letter && !slot->isCrossed) {
                slot->EnableCross();
                slot->DisableQuestionBlock();
                slot->letterExists = false;
                break;
            }
        }
    }
    if (!replaced.empty()) {
        for (NewLetterBlock* tile : childQnsBlocks) {
            NewLetterSlot* slot = tile->currentParentSlot;
            if (slot && slot->questionBlock.Letter() == replaced && slot->isCrossed) {
                slot->EnableQuestionBlock();
                slot->DisableCross();
                slot->letterExists = true;
                break;
            }
        }
    }
    PlayDropSound();
    ++HintsGiven;
    CheckForCorrectLetterString("ShowOneAnswer");
    if (HintsGiven >= TotalHints)
        isHintsOver = true;
    CheckSlotFilledAndShow();
}

int NewGameManager::AnsContentRandomIndex()
{
    hintIndex = 0;
    const std::vector<NewLetterSlot*> row = RowSlots(answerContent);
    // Drawing again until an empty slot comes up never ends on a full row.
    if (std::none_of(row.begin(), row.end(), [](const NewLetterSlot* s) { return !s->letterExists; }))
        return -1;
    const int n = static_cast<int>(row.size());
    do
        hintIndex = platform::SharedRandom().Range(0, n);
    while (row[static_cast<std::size_t>(hintIndex)]->letterExists);
    return hintIndex;
}

int NewGameManager::CheckForWrongLetterSlotIndex(const std::vector<NewLetterSlot*>& childAnsSlots) const
{
    for (std::size_t i = 0; i < childAnsSlots.size(); ++i) {
        const NewLetterSlot& s = *childAnsSlots[i];
        if (!s.letterExists)
            continue; // An empty slot is never wrong.
        const std::string& letter = s.questionBlock.Letter();
        const bool correct = !expectedStrings.empty()
            ? HasAt(expectedStrings.front(), i, ExtensionClass::ToLowerInvariant(letter))
            : Contains(s.correctLetters, letter);
        if (!correct)
            return static_cast<int>(i);
    }
    return -1;
}

void NewGameManager::RemoveDuplicateWrongLetterInAnsSlot(
    const std::vector<NewLetterSlot*>& childAnsSlots, const std::string& letterToCheck)
{
    std::string prefix;
    for (std::size_t i = 0; i < childAnsSlots.size(); ++i) {
        NewLetterSlot& s = *childAnsSlots[i];
        const std::string& letter = s.questionBlock.Letter();
        const std::string lower = ExtensionClass::ToLowerInvariant(letter);
        bool correct = false;
        if (!expectedStrings.empty()) {
            prefix += letter.empty() ? std::string("_") : lower;
            const std::vector<std::string> matches = GetMatchingStrings(prefix);
            correct = !matches.empty() && HasAt(matches.front(), i, lower);
        } else
            correct = Contains(s.correctLetters, letter);
        if (letter == letterToCheck && !correct && s.letterExists) {
            // Its crossed question tile stays crossed: the hint letter now stands for it.
            s.questionBlock.Letter(std::string());
            s.letterExists = false;
            return;
        }
    }
}

std::vector<int> NewGameManager::GetUsedLetterDetails(const std::string& duplicateLetter,
    const std::vector<NewLetterBlock*>& childQnsBlocks,
    const std::vector<NewLetterSlot*>& childAnsSlots) const
{
    int crossed = 0;
    for (const NewLetterBlock* tile : childQnsBlocks) {
        const NewLetterSlot* slot = tile->currentParentSlot;
        if (slot && slot->questionBlock.Letter() == duplicateLetter && slot->isCrossed)
            ++crossed;
    }
    int placed = 0;
    for (const NewLetterSlot* slot : childAnsSlots)
        if (slot->questionBlock.Letter() == duplicateLetter && slot->letterExists)
            ++placed;
    return { crossed, placed };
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
