// Snapshot.h — the parts of one driver dump the soak bot decides and checks by, read into plain values.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace soak {

// ScreenMap asks these states, by node name, what is shown and can be tapped.
struct NodeState {
    bool active = false;
    // None when the dump has no such field, which is not the same as false.
    std::optional<bool> interactable; // Present on buttons and other controls.
    std::optional<std::string> text, picture;
};

// One slot of the question or answer row; its place in the vector is its place in the row.
struct SlotState {
    std::string letter, state;
    std::vector<std::string> correctLetters; // Answer slots only.
};

// Values of the board in play. Snapshot::play holds one just when the dump has a play object.
struct PlayState {
    std::string gameState;
    bool isPaused = false, isGameOver = false;
    // The 1 and 7 are also the fallbacks in ReadPlay and must stay equal to them.
    int HintsGiven = 0, FreeHints = 1, TotalHints = 7;
    bool isBlinking = false, isRemoving = false;
    bool isGuardHeld = false, heldBlinking = false, heldRemoving = false;
    // Unset when the dump gives no integer, so 0 remains a usable id.
    std::optional<int> wordObject;
    std::vector<std::string> answers, answersToShow, answersShowed, expectedStrings;
    int questionSlots = 0, answerSlots = 0;
    std::optional<std::string> currentQnsSlot;
    bool isWellDonePanelActive = false, isOhNoPanelActive = false, isAdHintPanelActive = false;
    bool isCommingSoonPanelActive = false, isMeaningPanelActive = false, isInformationPanelActive = false;
    bool isFreeHintsOver = false, isHintsOver = false, isHintBtnEnable = true, isRewardEarned = false;
};

struct MenuState {
    bool isQuitActive = false, isLevelActive = false, isMoreGamesActive = false;
};

struct LevelButton {
    int level = 0;
    std::vector<std::string> pictures;
    std::string txtPercent;
    bool active = false;
};

// Snapshot::ads is empty when the dump has no ads object, so test it before reading these.
struct AdsState {
    int LevelsPlayedSinceAd = 0, bannerFailures = 0;
    double bannerRetrySeconds = 0;
    std::string banner, interstitial, rewarded;
    // Set while the dump names an ad on show; the bot's step history prints it.
    std::optional<std::string> showing;
};

using PrefValue = std::variant<long, std::string>;

// Owns its strings and lists and refers to nothing in the dump, so the bot can keep the snapshot
// of one step and compare it with the next, even across a relaunch.
struct Snapshot {
    long frame = 0;
    double time = 0, unscaledTime = 0, timeScale = 1;
    // Without a value, ScreenMap finds no layout for the snapshot.
    std::optional<std::string> screen;
    bool ended = false, focus = true;
    std::string net;
    // Keyed by node name, as are the layouts in ScreenMap, which is how the two are matched.
    std::map<std::string, NodeState> nodes;
    std::optional<PlayState> play;
    std::vector<SlotState> question, answer;
    std::optional<MenuState> menu;
    std::vector<LevelButton> levelButtons;
    // Lengths of the lists in the dump, whose contents are not kept.
    int meaningPages = 0, pageToggles = 0, games = 0;
    std::optional<AdsState> ads;
    int level = 0, nextLevel = 0, levels = 0;
    // The alternative held is the type found in the dump; PrefInt and PrefText give none for the
    // other one.
    std::map<std::string, PrefValue> prefs;
    std::vector<std::string> log, adCalls, toasts, sounds;

    // Reads a dump; none (with `error` set) when it is not the object the driver prints.
    static std::optional<Snapshot> Read(const std::string& dump, std::string& error);

    bool Shown(const std::string& name) const;
    const NodeState* Node(const std::string& name) const;
    std::optional<long> PrefInt(const std::string& key) const;
    std::optional<std::string> PrefText(const std::string& key) const;
};

} // namespace soak
