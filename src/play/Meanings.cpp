// Meanings.cpp — the won level's meanings pages and their panel.
#include "play/NewGameManager.h"

void NewGameManager::SetMeaningBlocks()
{
    // One page and one page toggle per answer, built when the level is won.
}

void NewGameManager::UnsetMeaningBlocks()
{
    // Takes every page and toggle away again (next level, Home).
}

void NewGameManager::ShowMeaningBlocks()
{
    // The well-done panel's meanings control: click, then show the meanings panel.
}

void NewGameManager::HideMeaningBlocks()
{
    // The meanings panel's close control: click, back to page 0, hide the panel.
}
