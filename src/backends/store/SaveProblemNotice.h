// SaveProblemNotice.h — the strip above every screen that tells the player their progress is not being saved.
#pragma once

#include "game/core/Behaviour.h"
#include "game/core/PreferenceStore.h"

#include <string>

namespace ui {
class Node;
}

namespace platform {

// An application-wide object that watches the preference store. While the store reports a SaveProblem,
// a plain strip (`saveProblemNotice`, its text in `saveProblemText`) is shown at the bottom of every
// screen, above the other overlays; it takes no touches, so play goes on under it. It appears once per
// failure episode with one log line, and every kRetrySeconds of game time it asks the store to try
// again; when a try lands (or any set does), the strip goes. Retries stand still while the game is
// paused; the next set and the end of the game try regardless.
class SaveProblemNotice final : public AppObject {
public:
    std::string_view TypeName() const override { return "SaveProblemNotice"; }
    void Start() override;
    void Update() override;

    // What the player reads for a problem; empty for None.
    static std::string Text(SaveProblem problem);

    static constexpr double kRetrySeconds = 1.0;

private:
    void Refresh();
    void Show(SaveProblem problem);
    void Hide();
    TimedRoutine RetryWhileFailing();

    SaveProblem shown = SaveProblem::None;
    ui::Node* strip = nullptr;
    RoutineId retries = 0;
};

} // namespace platform
