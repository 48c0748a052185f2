// LevelSelection.h — the level page in the main menu's level overlay: 20 level buttons a page.
#pragma once

#include "game/core/Behaviour.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace ui {
class Node;
struct Label;
}
class LevelContainer;

// Sits on the main menu's `level` overlay and is created when it is first shown (after the menu has
// loaded GlobalData::levels). Buttons exist only for the shown page and the pages on either side of it:
// the shown page's are under btnContent, its neighbours' wait hidden under inactiveObject, and a button
// that falls out of that window is destroyed (a level button is a tree of about ten nodes, so a button
// for every level would cost half a gigabyte with 50,000 levels).
class LevelSelection : public platform::Behaviour {
public:
    static constexpr int PageSize = 20;

    LevelSelection();
    ~LevelSelection() override;
    std::string_view TypeName() const override { return "LevelSelection"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void Dump(platform::DumpWriter& out) const override;
    ui::Node* DriverTarget(std::string_view kind, int index) override;

    // The page that holds GlobalData::nextLevel (lowered to the number of levels, in memory only; with
    // the last level open, the page before it unless the count is a multiple of 20).
    void SetPageNumber();
    // Shows the buttons of page pageNumber, making them and its neighbours' first where they are missing
    // (and destroying the others); only ever shows status pictures on a button, never hides one.
    void CreateLevelButtons();
    // Hides the shown buttons and parks them under inactiveObject.
    void DestroyLevelBtns();
    void Next();
    void Prev();
    // Hides the page and shows mainMenu (no click).
    void Back();
    // The page's back button: Back(), then the menu's level overlay is closed for the menu as well.
    void CloseLevelPage();
    // Click, then 0.1 s later "Sound" flips between 0 and 1, and the music, the menu's switch and the
    // page's button follow the new value.
    void ToggleSound();
    void PlayOneShot();
    int GetGamePercent(int level) const;
    void GoToGame(LevelContainer& levelToPlay);
    // A tap on a locked level: the menu's locked sound and, for LockedMessageSeconds over the page,
    // "Finish level N first" with N the level to play. It starts nothing.
    void ShowLockedLevel();
    static constexpr double LockedMessageSeconds = 2.0;

    int LevelCount() const;
    int PageCount() const; // The levels divided by 20, rounded up.

    // Designer fields (nodes of the same name) and the page's state.
    ui::Node* btnContent = nullptr;
    ui::Node* levelContainer = nullptr; // The button template.
    ui::Node* mainMenu = nullptr;
    // Index i holds level i + 1 while it has a button, else null; the size is the number of levels.
    std::vector<std::unique_ptr<LevelContainer>> totalLevels;
    int pageNumber = 1;
    ui::Node* prevBtn = nullptr;
    ui::Node* nextBtn = nullptr;
    // Parking parent of the buttons not on the shown page. It is a root of its own, outside the screen's
    // tree, so that thousands of parked buttons cost the frame loop (layout, controller sync) nothing.
    ui::Node* inactiveObject = nullptr;
    ui::Node* levelSoundButton = nullptr; // The page's own sound button; it and its icon show "Sound".
    ui::Node* levelSoundIcon = nullptr;
    ui::Label* pageText = nullptr; // "2 / 3".
    ui::Node* levelMessage = nullptr; // The pill over the page that answers a tap on a locked level.
    ui::Label* levelMessageText = nullptr;

    static constexpr const char* SoundOnPicture = "UI_Icon_SoundOn";
    static constexpr const char* SoundOffPicture = "UI_Icon_SoundOff";

private:
    void ShowSoundSetting();
    void RefreshGrid();
    platform::TimedRoutine FlipSound();
    platform::TimedRoutine HideLevelMessage();
    platform::RoutineId levelMessageRoutine = 0;
    std::unique_ptr<ui::Node> parkedButtons; // Owns inactiveObject and the buttons parked there.
    std::unordered_map<const ui::Node*, const LevelContainer*> byNode;
    // Makes the buttons of `page` and its neighbours (parked) and destroys those of other levels.
    void KeepButtonsAround(int page);
    int builtFirst = 1, builtLast = 0; // The levels that have buttons; empty while builtLast < builtFirst.
};
