// MenuScreens.h — registers the controllers of the splash screen and the main menu.
#pragma once

// "SplashScene", "GameMenu", "LevelSelection" and "AutoGridLayout", as the layouts name them.
void RegisterMenuScreens();
