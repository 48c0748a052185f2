// Review.cpp — moving on from a won level, with the rating prompt every tenth time.
#include "game/content/PrefKeys.h"
#include "game/core/Platform.h"
#include "game/core/PreferenceStore.h"
#include "game/core/Settings.h"
#include "game/core/System.h"
#include "game/play/NewGameManager.h"

#include <cstdint>

void NewGameManager::CheckForReview()
{
    if (moveOn != MoveOn::Continue)
        return; // Already moving on from this win.
    UpdatePlayCount();
    // Every tenth continuation asks for a rating first; without a prompt to show, play simply goes on.
    if (playCount % 10 != 0 || !rateUsPanel) {
        LoadNextLevel();
        return;
    }
    moveOn = MoveOn::RatePrompt;
    // isWellDonePanelActive stays set, so the Back key keeps still while the prompt is up.
    if (WellDonePanel)
        WellDonePanel->SetActive(false);
    rateUsPanel->SetActive(true);
    PlayButtonSound();
}

void NewGameManager::UpdatePlayCount()
{
    auto* prefs = Prefs();
    if (prefs) {
        if (prefs->HasKey(prefs::PlayCount))
            playCount = prefs->GetIntOr0(prefs::PlayCount);
        else {
            prefs->SetInt(prefs::PlayCount, 0);
            prefs->Save();
        }
    }
    // Wraps like a 32-bit counter instead of overflowing on a hand-set maximum.
    playCount = static_cast<int>(static_cast<std::uint32_t>(playCount) + 1u);
    if (prefs) {
        prefs->SetInt(prefs::PlayCount, playCount);
        prefs->Save();
    }
}

void NewGameManager::RateGame()
{
    if (moveOn != MoveOn::RatePrompt)
        return; // The prompt has been answered already.
    moveOn = MoveOn::Rating;
    PlayButtonSound();
    StartRoutine(DelayedRateUs());
}

platform::TimedRoutine NewGameManager::DelayedRateUs()
{
    co_await platform::WaitSeconds(0.3);
    const auto* settings = platform::Current().settings;
    if (auto* system = platform::Current().system; system && settings)
        system->OpenUrl(settings->storePageLink);
    co_await platform::WaitSeconds(0.2);
    LeaveRatePrompt();
}

void NewGameManager::HideRateUsPanel()
{
    if (moveOn != MoveOn::RatePrompt)
        return; // Rated already (its routine moves on) or the prompt is not up.
    LeaveRatePrompt();
}

void NewGameManager::LeaveRatePrompt()
{
    PlayButtonSound();
    if (rateUsPanel)
        rateUsPanel->SetActive(false);
    LoadNextLevel();
}
