// LevelContainer.cpp — a level button's parts and its tap event.
#include "game/menus/LevelContainer.h"

#include "game/core/Ui.h"

#include <string>

namespace {
ui::Label* LabelOf(ui::Node* n) { return n ? n->Get<ui::Label>() : nullptr; }

// The card's colours by state, from the menus' palette; open and won cards have the layout's cream card
// and dark number.
const ui::Color CardColour = ui::Color::FromBytes(0xFF, 0xF8, 0xEC);
const ui::Color NumberColour = ui::Color::FromBytes(0x1E, 0x23, 0x40);
const ui::Color LockedCardColour = ui::Color::FromBytes(0x2F, 0x3A, 0x6B);
const ui::Color LockedNumberColour = ui::Color::FromBytes(0x8A, 0x90, 0xA6);
const ui::Color ProgressColour = ui::Color::FromBytes(0x2E, 0x7D, 0x5B);
const ui::Color CompleteColour = ui::Color::FromBytes(0xB5, 0x53, 0x0B);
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
    card = n.Find("LevelBlockPanel");
    if (card && card->button)
        tapTarget = card;
    openRing = n.Find("openRing");
    replayMark = n.Find("replayMark");
    percentRow = n.Find("txtPercentObject");
    percentText = LabelOf(n.Find("txtPercent"));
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

void LevelContainer::ShowCardLook(bool hasRecord, int recordPercent)
{
    // A copy is reused when its page comes back, so every part of the look is set each time.
    const bool locked = lockedImage && lockedImage->ActiveSelf();
    const bool won = !locked && wonImage && wonImage->ActiveSelf();
    const bool open = !locked && !won && unLockedImage && unLockedImage->ActiveSelf();
    // The medal means "won once" and stays; a record below 100 % on a won level is the progress of a
    // replay under way, so it gets the replay mark. The percent shown is the level's best, which a
    // replay does not lower, so it reads as complete where it is 100.
    const bool replaying = won && hasRecord && recordPercent < 100;
    if (card && card->image)
        card->image->color = locked ? LockedCardColour : CardColour;
    if (levelNum)
        levelNum->color = locked ? LockedNumberColour : NumberColour;
    if (openRing)
        openRing->SetActive(open);
    if (replayMark)
        replayMark->SetActive(replaying);
    // A locked level cannot be played, so a record left from before is not shown on it.
    if (percentRow)
        percentRow->SetActive(!locked);
    if (percentText)
        percentText->color = (won && (!hasRecord || percentCount == 100)) ? CompleteColour : ProgressColour;
}
