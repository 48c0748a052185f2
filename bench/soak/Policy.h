// Policy.h — how the soak bot chooses its next step: mostly a player working towards the words, with
// random taps, hints, videos, shuffles, pauses, restarts, replays and trips to the menu mixed in.
#pragma once

#include "Action.h"
#include "AdFaults.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace soak {

class ScreenMap;
struct Snapshot;

class Policy {
public:
    // `tapsWhileLeaving`: the step after one that asks for another screen may tap the old screen in the
    // frame before it goes; otherwise that step only runs the frame.
    Policy(const ScreenMap& map, std::uint64_t seed, const AdFaults& faults, bool allowQuit,
        bool tapsWhileLeaving);

    Action Next(const Snapshot& s);

    // Faults switched during a mixed run reach the shows the policy makes fail.
    void SetFailShow(bool on) { failShow = on; }

private:
    using Choice = std::pair<double, std::function<Action()>>;
    Action Choose(const Snapshot& s);
    Action Pick(std::vector<Choice> choices);
    Action Tap(const Snapshot& s, const std::string& name);
    Action Key(const std::string& key);
    Action Wait(double seconds);
    Action RandomControl(const Snapshot& s);
    Action FullScreenAd(const Snapshot& s);
    Action Panel(const Snapshot& s, const std::string& cover);
    Action Board(const Snapshot& s);
    Action TowardsWord(const Snapshot& s);
    Action Menu(const Snapshot& s, const std::string& cover);
    bool Sliding(const Snapshot& s) const;
    double Uniform(double from, double to);
    int Below(int n);

    const ScreenMap& map;
    std::mt19937_64 rng;
    bool failShow;
    bool allowQuit;
    bool tapsWhileLeaving;
    bool leaving = false; // The last step asked for another screen.
    std::string target; // The word being spelt.
    double shuffledAt = -1; // Unscaled time of the last shuffle tap.
};

} // namespace soak
