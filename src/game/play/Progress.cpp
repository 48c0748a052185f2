// Progress.cpp — the play screen's side of the level record: percentage, restore, save and counters.
#include "game/content/GlobalData.h"
#include "game/content/LevelRecord.h"
#include "game/core/PreferenceStore.h"
#include "game/play/NewGameManager.h"

// Hands the screen's word lists and the preference store to the progress functions, and puts the
// counter texts they return into the labels. Without a store the percentage is 0 and nothing is
// loaded or saved, yet the hint counters are still renewed and the labels still filled from the
// lists in memory.
int NewGameManager::GetGamePercent(int level) const
{
    auto* prefs = Prefs();
    return prefs ? progress::GetGamePercent(*prefs, level) : 0;
}

void NewGameManager::GetWordsDet()
{
    if (auto* prefs = Prefs())
        progress::GetWordsDet(*prefs, GlobalData::level, answersShowed);
}

void NewGameManager::UpdateGameDetails(int level)
{
    // Every accepted word, and every replay, renews the free hint.
    HintsGiven = 0;
    isFreeHintsOver = false;
    isHintsOver = false;
    // The replay flag is taken and cleared in one go, so the next accepted word is stored as an
    // ordinary update.
    const bool isReplay = isGameReloaded;
    isGameReloaded = false;
    if (auto* prefs = Prefs())
        progress::UpdateGameDetails(*prefs, level, isReplay, answers, answersToShow, answersShowed);
}

void NewGameManager::SetPercentageCounter()
{
    const auto labels = progress::SetPercentageCounter(answers.size(), answersToShow.size());
    if (completeGame)
        completeGame->text = labels.completeGame;
    if (completedGame)
        completedGame->text = labels.completedGame;
    if (completedPercent)
        completedPercent->text = labels.completedPercent;
    if (counterText)
        counterText->text = labels.counterText;
}
