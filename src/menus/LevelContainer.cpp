// LevelContainer.cpp — a level button's parts and its tap event.
#include "menus/LevelContainer.h"

#include "platform/Ui.h"

#include <string>

namespace {
// Binds one level button's node tree to the level's state. The constructor looks up the label,
// picture and slider children by name and keeps null for a missing one, which the setters then
// skip. A tap on the button is passed on as OnBlockPressed with this object, and the status
// setters choose which of three pictures shows.
ui::Label* LabelOf(ui::Node* n) { return n ? n->Get<ui::Label>() : nullptr; }
}

LevelContainer::LevelContainer(ui::Node& n)
    : node(&n)
    , tapTarget(&n)
{
    levelNum = LabelOf(n.Find("levelNum"));
    percentNum = LabelOf(n.Find("percentNum"));
    lockedImage = n.Find("imgLocked");
    unLockedImage = n.Find("imgOpen");
    wonImage = n.Find("imgWon");
    if (ui::Node* bar = n.Find("progressBarSlider"))
        progressBarSlider = bar->Get<ui::Slider>();
    // The card takes the taps only if it carries a button itself; otherwise the root node stays
    // the target.
    if (ui::Node* card = n.Find("LevelBlockPanel"); card && card->button)
        tapTarget = card;
    for (ui::Node* picture : { lockedImage, unLockedImage, wonImage })
        if (picture)
            picture->SetActive(false);
    // The page owns this object and drops it only with its screen, after the last tap.
    if (tapTarget->button)
        tapTarget->button->onClick.Subscribe([this](ui::Node*) { OnBlockPressed.Raise(this); });
}

void LevelContainer::Level(int value)
{
    levelNo = value;
    SetLevel();
}

void LevelContainer::SetLevel()
{
    if (levelNum)
        levelNum->text = std::to_string(levelNo);
}

void LevelContainer::PercentCount(int value)
{
    percentCount = value;
    if (percentNum)
        percentNum->text = std::to_string(value) + "%";
}

// Reads percentCount, so PercentCount must be called first. Unlocking at 100 shows the won
// picture; unlocking at 40 leaves the pictures as they are, and AddUnLockedImage has to be called
// separately.
void LevelContainer::LockedStatus(bool value)
{
    lockedStatus = value;
    if (value)
        AddLockedImage();
    else if (percentCount == 100)
        AddWonImage();
}

void LevelContainer::ShowOnly(ui::Node* picture)
{
    // With a null picture no node matches, so all three are hidden.
    for (ui::Node* p : { lockedImage, unLockedImage, wonImage })
        if (p)
            p->SetActive(p == picture);
}

void LevelContainer::AddLockedImage() { ShowOnly(lockedImage); }
void LevelContainer::AddUnLockedImage() { ShowOnly(unLockedImage); }
void LevelContainer::AddWonImage() { ShowOnly(wonImage); }

void LevelContainer::SetProgressBar(float percent)
{
    if (progressBarSlider)
        progressBarSlider->value = percent;
}
