// DevScreen.h — the controller of development and test screens: a timer, a tap counter, time control.
#pragma once

#include "game/core/Behaviour.h"

namespace ui {
class Label;
}

namespace app {

// Layouts under tests/fixtures use it to exercise the platform without the game's screens:
// StartTimer waits `timerSeconds` of game time and then sets `timerText` to "done";
// CountTap counts taps into `tapCountText`; FreezeTime / ThawTime set the time scale to 0 / 1;
// ShowPanel / HidePanel show and hide `coverPanel`; OpenOther loads the screen named by `nextScreen`.
class DevScreen final : public platform::Behaviour {
public:
    std::string_view TypeName() const override { return "DevScreen"; }
    void Awake() override;
    void Start() override;
    void Dump(platform::DumpWriter& out) const override;

private:
    platform::TimedRoutine Timer(double seconds);
    ui::Label* timerText = nullptr;
    ui::Label* tapCountText = nullptr;
    int taps = 0;
    bool timerDone = false;
    bool timerRunning = false;
    int starts = 0;
};

void RegisterDevScreen();

} // namespace app
