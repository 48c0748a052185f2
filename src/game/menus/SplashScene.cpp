// SplashScene.cpp — waiting on the splash screen, then loading "MainMenu".
#include "game/menus/SplashScene.h"

#include "game/core/Platform.h"

void SplashScene::Start() { StartRoutine(LoadMenu()); }

platform::TimedRoutine SplashScene::LoadMenu()
{
    co_await platform::WaitSeconds(Seconds);
    if (auto* screens = platform::Current().screens)
        screens->Load("MainMenu");
}
