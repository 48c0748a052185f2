// ScoreTracker.h — the play screen's small companion of the ad controller: three counters in the store.
#pragma once

#include "game/core/Behaviour.h"
#include "game/core/Event.h"

// Placed on the play screen by its controller, so one is always there when an interstitial closes: while
// it exists, a closed interstitial starts the level counter again. On creation it makes sure that
// "HighScore", "PuzzlesPlayedSinceAd" and "HintsShowedSinceAd" exist (0 when missing).
class ScoreTracker final : public platform::Behaviour {
public:
    ~ScoreTracker() override;

    std::string_view TypeName() const override { return "ScoreTracker"; }
    void Awake() override;
    void Dump(platform::DumpWriter& out) const override;

    static inline ScoreTracker* Instance = nullptr; // The last tracker created, until its screen ends.
    // Whether a tracker is there now: its screen object still lives.
    static bool Present();

    int PuzzlesPlayedSinceAd() const { return puzzlesSinceAd; }
    // Stores the value, logs it, then raises onHideResultPanels.
    void PuzzlesPlayedSinceAd(int value);

    // The screen the tracker sits on hides its result panels; it subscribes when it places the tracker.
    ui::Event<ScoreTracker*> onHideResultPanels;

    int puzzlesSinceAd = 0;
    int hintsSinceAd = 0;
};
