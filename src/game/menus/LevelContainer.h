// LevelContainer.h — one level button of the level page: number, percent and status picture.
#pragma once

#include "game/core/Event.h"

namespace ui {
class Node;
struct Label;
struct Slider;
}

// Made on a copy of the page's levelContainer template and owned by the page. The copy holds
// "LevelBlockPanel" (the tappable card) with "levelNum", "percentNum", "progressBarSlider",
// "ImagesHL" (the status pictures "imgLocked", "imgOpen", "imgWon") and "txtPercentObject" (with
// "txtPercent"). lockedImage, unLockedImage and wonImage are the three status pictures.
class LevelContainer {
public:
    // Hides all three status pictures.
    explicit LevelContainer(ui::Node& node);
    LevelContainer(const LevelContainer&) = delete;
    LevelContainer& operator=(const LevelContainer&) = delete;

    ui::Node& GetNode() const { return *node; }
    // The node a player taps: the card, or the copy itself when it has no card button.
    ui::Node& TapTarget() const { return *tapTarget; }

    int Level() const { return levelNo; }
    void Level(int value); // Also shows the number.
    int PercentCount() const { return percentCount; }
    void PercentCount(int value); // Also shows the value followed by "%".
    bool LockedStatus() const { return lockedStatus; }
    // True shows the locked picture; false shows the won picture when the percent is 100, else nothing.
    void LockedStatus(bool value);

    void AddLockedImage();
    void AddUnLockedImage();
    void AddWonImage();
    void SetProgressBar(float percent);
    // Draws the card for the status picture now shown and the level's record (whether there is one, and
    // its own percentage, which may be below the percent shown): a locked level dimmed, the level to
    // play ringed, a won level's medal kept and a replay under way marked as a replay.
    void ShowCardLook(bool hasRecord, int recordPercent);

    // Raised with this button when it is tapped; with no listener nothing happens.
    ui::Event<LevelContainer*> OnBlockPressed;

    int levelNo = 0;
    int percentCount = 0;
    bool lockedStatus = false;
    ui::Label* levelNum = nullptr;
    ui::Label* percentNum = nullptr;
    ui::Node* lockedImage = nullptr;
    ui::Node* unLockedImage = nullptr;
    ui::Node* wonImage = nullptr;
    ui::Slider* progressBarSlider = nullptr;

private:
    void SetLevel();
    void ShowOnly(ui::Node* picture);

    ui::Node* node;
    ui::Node* tapTarget;
    ui::Node* card = nullptr; // "LevelBlockPanel"; the parts below are the card's look only.
    ui::Node* openRing = nullptr;
    ui::Node* replayMark = nullptr;
    ui::Node* percentRow = nullptr; // "txtPercentObject".
    ui::Label* percentText = nullptr; // "txtPercent".
};
