// LetterShuffle.cpp — rearranging the question row on the shuffle button.
#include "play/NewGameManager.h"

void NewGameManager::Shuffle()
{
    // The shuffle button: moves whole question slots into an order that spells no unfound answer.
}
