// SplashScene.h — the first screen: shows the logo for 0.4 s of game time, then the main menu.
#pragma once

#include "game/core/Behaviour.h"

// Ignores input; its only routine dies with the screen.
class SplashScene : public platform::Behaviour {
public:
    static constexpr double Seconds = 0.4;

    std::string_view TypeName() const override { return "SplashScene"; }
    void Start() override;

private:
    platform::TimedRoutine LoadMenu();
};
