// Checker.h — the invariants the soak bot holds the game to after every step, and the state they need
// from step to step (rewards paid out, banner requests, the last win).
#pragma once

#include "Action.h"
#include "AdFaults.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace soak {

class ScreenMap;
struct Snapshot;

// The driver's error answers of one step, by the command (index into Action::commands) they answer.
struct StepErrors {
    std::map<std::size_t, std::string> byCommand;
    std::vector<std::string> unplaced; // Answers whose line number matched no command of the step.
};

class Checker {
public:
    Checker(const ScreenMap& map, std::map<int, std::vector<std::string>> levels, long stallSteps);

    // Every invariant `cur` breaks, given the step that led to it from `prev` (null for the first dump
    // of a launch). Each text names the invariant and what was seen.
    std::vector<std::string> Check(
        const Snapshot* prev, const Snapshot& cur, const Action& action, const StepErrors& errors);

    // The store must hold across a relaunch what it held when the game ended.
    std::vector<std::string> CheckRelaunch(const Snapshot& before, const Snapshot& after) const;
    void Relaunched();
    // The ad faults in force now; the banner's spacing is held tighter while nothing can fill.
    void SetFaults(const AdFaults& f) { faults = f; }

    int Wins() const { return wins; }
    long BannerLoads() const { return bannerLoadsTotal; }
    long Rewards() const { return rewardsEarned; }

private:
    void Clock(const Snapshot& prev, const Snapshot& cur, const Action& a, const StepErrors& e);
    void Taps(const Snapshot* prev, const Snapshot& cur, const Action& a, const StepErrors& e);
    void Panels(const Snapshot* prev, const Snapshot& cur);
    void Board(const Snapshot& cur);
    void Counters(const Snapshot& cur);
    void Record(const Snapshot* prev, const Snapshot& cur, const Action& a);
    void Store(const Snapshot* prev, const Snapshot& cur);
    void Hints(const Snapshot& prev, const Snapshot& cur, const Action& a);
    void Banner(const Snapshot& cur);
    void Progress(const Snapshot* prev, const Snapshot& cur);
    void Fail(const std::string& text) { found.push_back(text); }

    const ScreenMap& map;
    std::map<int, std::vector<std::string>> levels;
    long stallSteps;
    AdFaults faults;
    std::vector<std::string> found;

    long steps = 0, lastProgressStep = 0;
    int wins = 0;
    long rewardsEarned = 0;
    bool finishAsked = false; // `ad finish` was sent, or the video watched 5 s: its reward may follow.
    double videoShownAt = -1; // Unscaled time the showing rewarded video opened; -1 when none shows.
    std::deque<double> bannerLoads; // Unscaled times of this launch's banner requests.
    long bannerLoadsTotal = 0;
    double launchStartedAt = 0;
};

} // namespace soak
