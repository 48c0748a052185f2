// MenuScreens.cpp — the menu controllers by the names the layouts use.
#include "game/menus/MenuScreens.h"

#include "game/menus/AutoGridLayout.h"
#include "game/menus/GameMenu.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/SplashScene.h"

#include <memory>

// Hands the registry a factory per controller name, so a screen can be built from the names alone;
// each factory call makes a new controller and passes its ownership to the caller through the
// unique_ptr.
void RegisterMenuScreens()
{
    using platform::BehaviourRegistry;
    BehaviourRegistry::Register("SplashScene", [] { return std::make_unique<SplashScene>(); });
    BehaviourRegistry::Register("GameMenu", [] { return std::make_unique<GameMenu>(); });
    BehaviourRegistry::Register("LevelSelection", [] { return std::make_unique<LevelSelection>(); });
    BehaviourRegistry::Register("AutoGridLayout", [] { return std::make_unique<AutoGridLayout>(); });
}
