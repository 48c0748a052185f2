// Restart.cpp — rebuilding the board of the same puzzle, and replaying the level from nothing.
#include "game/content/GlobalData.h"
#include "game/content/PrefKeys.h"
#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/PreferenceStore.h"
#include "game/core/TimedRoutine.h"
#include "game/play/NewGameManager.h"

namespace {
// The found-word green of the menus' palette, on the panel's cream card.
const ui::Color RestartedNoteColour = ui::Color::FromBytes(0x2E, 0x7D, 0x5B);
}

void NewGameManager::PuzzleRestart()
{
    PlayButtonSound();
    StartRoutine(InitRestart());
}

platform::TimedRoutine NewGameManager::InitRestart()
{
    co_await platform::NextFrame();
    RestartPuzzle();
}

void NewGameManager::RestartPuzzle()
{
    RemoveBothSlots();
    if (HintsGiven >= FreeHints) {
        isHintsOver = false;
        HintsGiven = 1;
    }
    HintBtnEnable(true);
    if (!wordObject) {
        platform::Log::Warn("GamePlay: no puzzle to restart; no board is laid out");
        return;
    }
    answers = wordObject->correct_options;
    meanings = wordObject->meanings;
    // A won level has no board, and the next level's set-up expects none: rebuilding one here would
    // leave it to be laid out beside the next puzzle's.
    if (answersToShow.empty()) {
        platform::Log::Warn("GamePlay: every word of level " + std::to_string(GlobalData::level)
            + " is found; the restart lays out no board");
        return;
    }
    SetGameField();
    // The board changed behind the panel, which stays up: its own line says so.
    if (pauseNote && isPaused) {
        pauseNote->text = RestartedNote;
        pauseNote->color = RestartedNoteColour;
    }
}

void NewGameManager::ReGameButtonHandler()
{
    answersToShow.clear();
    answersShowed.clear();
    isGameReloaded = true;
    UpdateGameDetails(GlobalData::level); // Stores the empty record and renews the hints.
    platform::GameTime::SetTimeScale(1);
    isPaused = false;
    if (auto* prefs = Prefs())
        prefs->SetInt(prefs::PauseResume, 1);
    isGameOver = false;
    PlayButtonSound();
    isLeaving = true; // No pause now: the new play screen starts with game time running.
    if (auto* screens = platform::Current().screens)
        screens->Load("GamePlay");
}
