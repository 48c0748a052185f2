// MenuLookTest.cpp — how the main menu and the level cards are drawn: each card's look follows its
// level's state (locked, to play, won, won and played again), and no text of the menu is under 24 px.
#include "../TestWorld.h"
#include "game/menus/LevelContainer.h"

#include <functional>
#include <string>

namespace {

using testworld::MenuWorld;

const ui::Color Cream = ui::Color::FromBytes(0xFF, 0xF8, 0xEC);
const ui::Color Progress = ui::Color::FromBytes(0x2E, 0x7D, 0x5B);
const ui::Color Complete = ui::Color::FromBytes(0xB5, 0x53, 0x0B);

struct Card {
    int level;
    const char* state; // What a player should read on the card.
    bool dimmed, ringed, replayMark, percentShown;
    ui::Color percentColour;
    const char* text; // What the percent label reads.
};

TEST_F(MenuWorld, EachLevelCardIsDrawnForItsState)
{
    // The next level is 26: 21-25 are won, 26 is the level to play, 27 on are locked.
    prefs.SetInt("NextLevel", 26);
    prefs.SetString("LevelDet-21", "4/4|tea_eat_ate_eta");
    prefs.SetString("LevelDet-22", "3/4|tea_eat_ate"); // Won, then played again: three words found so far.
    prefs.SetString("LevelDet-24", ""); // Won, then restarted on a replay: 0 %.
    prefs.SetString("LevelDet-25", "1/4|tea"); // Won, then played again, the win kept beside the record.
    prefs.SetInt("LevelBest-25", 100);
    prefs.SetString("LevelDet-26", "1/3|art");
    prefs.SetString("LevelDet-30", "1/3|art"); // A record left on a level that is locked now.
    OpenMenu("levels45");
    TapOperation("LoadLevel");
    Frame();
    ASSERT_NE(Page(), nullptr);

    const Card cards[] = {
        // level state                    dimmed ringed replay percent colour    text
        { 21, "won, complete", false, false, false, true, Complete, "100%" },
        { 22, "won, replay under way", false, false, true, true, Progress, "75%" },
        { 23, "won, no record", false, false, false, true, Complete, "" },
        { 24, "won, replay restarted", false, false, true, true, Progress, "0%" },
        { 25, "won, replay under way, best kept", false, false, true, true, Complete, "100%" },
        { 26, "to play, in progress", false, true, false, true, Progress, "33%" },
        { 27, "locked", true, false, false, false, Progress, "" },
        { 30, "locked, old record", true, false, false, false, Progress, "" },
    };
    for (const Card& c : cards) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.state);
        LevelContainer* b = Page()->totalLevels[std::size_t(c.level - 1)].get();
        ASSERT_NE(b, nullptr);
        ui::Node& n = b->GetNode();
        ui::Node* card = n.Find("LevelBlockPanel");
        ASSERT_TRUE(card && card->image);
        EXPECT_EQ(card->image->color == Cream, !c.dimmed);
        ui::Node* ring = n.Find("openRing");
        ui::Node* replay = n.Find("replayMark");
        ui::Node* percent = n.Find("txtPercentObject");
        ui::Node* text = n.Find("txtPercent");
        ASSERT_TRUE(ring && replay && percent && text && text->label);
        EXPECT_EQ(ring->ActiveSelf(), c.ringed);
        EXPECT_EQ(replay->ActiveSelf(), c.replayMark);
        // The medal stays on every won card, beside a replay's progress as well.
        EXPECT_EQ(b->wonImage->ActiveSelf(), c.level < 26);
        EXPECT_EQ(b->lockedImage->ActiveSelf(), c.dimmed);
        EXPECT_EQ(percent->ActiveSelf(), c.percentShown);
        if (c.percentShown) {
            EXPECT_EQ(text->label->color, c.percentColour);
            EXPECT_EQ(text->label->text, c.text);
        }
    }
}

TEST_F(MenuWorld, NoTextOfTheMenuOrItsCardsIsUnder24Pixels)
{
    OpenMenu("levels45");
    int labels = 0;
    // Hidden panels and the templates included: each is shown at some point.
    std::function<void(ui::Node&)> check = [&](ui::Node& n) {
        if (n.label) {
            ++labels;
            EXPECT_GE(n.label->size, 24) << n.Name();
        }
        for (auto& c : n.Children())
            check(*c);
    };
    check(Menu().GetNode());
    EXPECT_GE(labels, 20);
}

} // namespace
