// PlayScreen.h — makes the play screen's controller types known to the layouts that name them.
#pragma once

// Registers "NewGameManager" (the "GamePlay" screen's controller) and "NewAnswerSection".
void RegisterPlayScreen();
