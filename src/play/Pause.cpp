// Pause.cpp — pausing and resuming game time, rebuilding or replaying the level, and going Home.
#include "play/NewGameManager.h"

void NewGameManager::PauseGame()
{
    // Stops game time and shows the pause panel (Back, P and the pause button).
}

void NewGameManager::ResumeGame()
{
    // Hides the pause panel and lets game time run again.
}

void NewGameManager::OnResumeButtonTap()
{
    // The pause button: pause or resume by the stored "PauseResume".
}

void NewGameManager::SetResumeButton()
{
    // Shows the pause button's icon for the stored "PauseResume".
}

void NewGameManager::HomeButtonHandler()
{
    // Leaves for the main menu.
}

void NewGameManager::PuzzleRestart()
{
    // Rebuilds the board of the same puzzle one frame later, keeping the words found.
}

void NewGameManager::ReGameButtonHandler()
{
    // Erases the level's progress and opens the level afresh.
}
