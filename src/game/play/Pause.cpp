// Pause.cpp — pausing and resuming game time, the pause button's icon, and going Home.
#include "game/content/GlobalData.h"
#include "game/content/PrefKeys.h"
#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/PreferenceStore.h"
#include "game/play/NewGameManager.h"

namespace {

void Show(ui::Node* node, bool on)
{
    if (node)
        node->SetActive(on);
}

} // namespace

void NewGameManager::PauseGame()
{
    if (isLeaving)
        return; // Game time must run on the screen that is coming.
    if (currentQnsSlot)
        DisableTappedSlotQns();
    queuedKeys.clear(); // Keys typed before the pause must not land after it.
    if (auto* prefs = Prefs())
        prefs->SetInt(prefs::PauseResume, 0);
    HoldGuards();
    isPaused = true;
    if (pauseNote) {
        pauseNote->text = pauseNoteText;
        pauseNote->color = pauseNoteColor;
    }
    Show(PausePanel, true);
    EaseInPanel(PausePanel);
    gameState = GameState::Paused;
    platform::GameTime::SetTimeScale(0);
    isRemoving = false;
    isBlinking = false;
    SetResumeButton();
}

void NewGameManager::ResumeGame()
{
    if (isLeaving)
        return;
    if (auto* prefs = Prefs())
        prefs->SetInt(prefs::PauseResume, 1);
    isPaused = false;
    Show(PausePanel, false);
    gameState = GameState::Playing;
    platform::GameTime::SetTimeScale(1);
    RestoreGuards();
    SetResumeButton();
    PlayButtonSound();
}

void NewGameManager::OnResumeButtonTap()
{
    if (isLeaving)
        return; // Neither pause nor click once another screen has been asked for.
    // Decided by the stored setting, which every pause and resume keeps in step with isPaused.
    const auto* prefs = Prefs();
    if (!prefs || prefs->GetIntOr0(prefs::PauseResume) != 1) {
        ResumeGame();
        return;
    }
    PauseGame();
    PlayButtonSound();
}

void NewGameManager::SetResumeButton()
{
    const auto* prefs = Prefs();
    const bool running = prefs && prefs->GetIntOr0(prefs::PauseResume) == 1;
    if (gamePlay && gamePlay->image)
        gamePlay->image->picture = running ? "UI_Icon_Play" : "UI_Icon_Pause";
}

void NewGameManager::HoldGuards()
{
    // Only the pause of a running game takes them; a second pause would take the cleared values.
    if (isGuardHeld)
        return;
    heldBlinking = isBlinking;
    heldRemoving = isRemoving;
    isGuardHeld = true;
}

void NewGameManager::RestoreGuards()
{
    if (!isGuardHeld)
        return;
    isBlinking = heldBlinking;
    isRemoving = heldRemoving;
    ForgetHeldGuards();
    isGuardHeld = false;
}

void NewGameManager::ForgetHeldGuards()
{
    heldBlinking = false;
    heldRemoving = false;
}

void NewGameManager::HomeButtonHandler()
{
    const int level = GlobalData::level;
    auto* prefs = Prefs();
    const std::string record = prefs ? prefs->GetStringOrEmpty(prefs::LevelDetKey(level)) : std::string();
    platform::Log::Info("HomeButtonHandler SavedMainGame -- " + std::to_string(level) + " ---- " + record);
    UnsetMeaningBlocks();
    platform::GameTime::SetTimeScale(1);
    isPaused = false;
    if (prefs)
        prefs->SetInt(prefs::PauseResume, 1);
    PlayButtonSound();
    isLeaving = true;
    if (auto* screens = platform::Current().screens)
        screens->Load("MainMenu");
}
