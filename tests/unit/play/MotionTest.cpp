// MotionTest.cpp — letters travelling between the rows, panels easing in and the result showers: the
// drawing moves, the rules never wait for it, and nothing is left moving once it is over.
#include "../TestWorld.h"

#include <cmath>

using testworld::PlayWorld;

namespace {

ui::Vec2 Centre(const ui::Node* node) { return node->worldRect.Centre(); }

float Distance(ui::Vec2 a, ui::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

TEST_F(PlayWorld, LettersTravelBetweenTheRowsWithoutHoldingTheRules)
{
    NewGameManager& m = OpenPlay("tea", 2);
    Frame();
    engine.Layout(); // As every frame of the game lays the screen out before its taps.
    NewLetterSlot& q = *Row(m.questionContent)[0];
    NewLetterSlot& a = *Row(m.answerContent)[2];
    ui::Node* qTile = q.questionBlock.Node();
    ui::Node* aTile = a.questionBlock.Node();
    const ui::Vec2 qHome = Centre(qTile), aHome = Centre(aTile);
    const ui::Vec2 aTileInSlot { aHome.x - Centre(&a.GetNode()).x, aHome.y - Centre(&a.GetNode()).y };

    m.OnQuestionBlockTapped(q);
    m.OnAnswerBlockTapped(a);
    EXPECT_TRUE(a.letterExists); // The rules are done at once.
    EXPECT_TRUE(q.isCrossed);
    engine.Layout();
    EXPECT_LT(Distance(Centre(aTile), qHome), 0.5f); // Drawn where the letter was.
    EXPECT_TRUE(aTile->motionOnTop);
    EXPECT_FALSE(aTile->image->raycastTarget);
    Frames(3);
    engine.Layout();
    const float left = Distance(Centre(aTile), aHome), gone = Distance(Centre(aTile), qHome);
    EXPECT_GT(left, 1.0f);
    EXPECT_GT(gone, 1.0f);

    // Taken back mid-way: at once in the rules, and the letter turns back from where it was drawn.
    const ui::Vec2 caught = Centre(aTile);
    m.OnAnswerBlockTapped(a);
    EXPECT_FALSE(a.letterExists);
    EXPECT_FALSE(q.isCrossed);
    engine.Layout();
    EXPECT_LT(Distance(Centre(qTile), caught), 0.5f);

    Seconds(0.15);
    Frame();
    engine.Layout();
    EXPECT_LT(Distance(Centre(qTile), qHome), 0.01f);
    EXPECT_LT(Distance(Centre(aTile), aHome), 0.01f);
    EXPECT_FALSE(qTile->motionOnTop);
    EXPECT_FALSE(aTile->motionOnTop);
    EXPECT_TRUE(qTile->image->raycastTarget);
    EXPECT_FALSE(m.IsRoutineRunning(m.tileTravel));
    // The placed letter sits in its slot exactly as before the travel.
    EXPECT_NEAR(aHome.x - Centre(&a.GetNode()).x, aTileInSlot.x, 0.01f);
    EXPECT_NEAR(aHome.y - Centre(&a.GetNode()).y, aTileInSlot.y, 0.01f);
}

TEST_F(PlayWorld, ShuffleAndBoardRemovalPutTravellingLettersHome)
{
    NewGameManager& m = OpenPlay("tea", 2);
    Frame();
    NewLetterSlot& q = *Row(m.questionContent)[1];
    NewLetterSlot& a = *Row(m.answerContent)[0];
    const ui::RectTransform home = a.questionBlock.Node()->rect;
    m.OnQuestionBlockTapped(q);
    m.OnAnswerBlockTapped(a);
    Frame();
    m.Shuffle();
    const ui::RectTransform now = a.questionBlock.Node()->rect;
    EXPECT_EQ(now.offsetMin.x, home.offsetMin.x);
    EXPECT_EQ(now.offsetMax.y, home.offsetMax.y);
    EXPECT_TRUE(m.tileTravels.empty());
    m.OnAnswerBlockTapped(a);
    EXPECT_FALSE(m.tileTravels.empty());
    m.RemoveBothSlots();
    EXPECT_TRUE(m.tileTravels.empty());
    Seconds(0.3); // The stopped travel touches no freed tile (the sanitizers watch).
}

TEST_F(PlayWorld, PanelsEaseInWhileShownAtOnce)
{
    NewGameManager& m = OpenPlay("tea", 2);
    Frame();
    const std::size_t routines = m.RunningRoutineCount();
    m.PauseGame();
    ui::Node* panel = m.PausePanel;
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->scale, 1); // The dumped scale never moves.
    Frames(3); // Game time stands still under the pause panel; the motion runs on unscaled time.
    EXPECT_GT(panel->motionAlpha, 0);
    EXPECT_LT(panel->Child(0)->motionScale, 1);
    Frames(12);
    EXPECT_EQ(panel->motionAlpha, 1);
    EXPECT_EQ(panel->Child(0)->motionScale, 1);
    EXPECT_EQ(m.RunningRoutineCount(), routines);
}

TEST_F(PlayWorld, WonLevelShowersPaperAndCountsItsWords)
{
    NewGameManager& m = OpenPlay("pairs", 1);
    WinPairsLevel(m);
    ui::Node* stats = m.WellDonePanel->Find("wellDoneStats");
    ui::Node* burst = m.WellDonePanel->Find("wellDoneBurst");
    ASSERT_TRUE(stats && burst);
    EXPECT_EQ(stats->label->text, "1 word found \u00b7 no hints");
    EXPECT_GT(burst->ChildCount(), 20u);
    Seconds(1.5);
    EXPECT_EQ(burst->ChildCount(), 0u); // Nothing keeps moving once the shower is over.
}

TEST_F(PlayWorld, ADraggedTileFollowsThePointerAndGoesHomeWhenNotPlaced)
{
    NewGameManager& m = OpenPlay("tea", 2);
    Frame();
    engine.Layout();
    NewLetterSlot& q = *Row(m.questionContent)[0];
    NewLetterSlot& a = *Row(m.answerContent)[1];
    ui::Node* qTile = q.questionBlock.Node();
    ui::Node* aTile = a.questionBlock.Node();
    const ui::Vec2 home = Centre(qTile), slot = Centre(&a.GetNode());

    // Let go above the rows: the tile was drawn under the pointer, and glides home untouched by rules.
    const ui::Vec2 up { home.x + 40, home.y - 200 };
    engine.PointerDown(home);
    engine.PointerMove({ home.x + 20, home.y - 100 });
    engine.PointerMove(up);
    Frame();
    engine.Layout();
    EXPECT_LT(Distance(Centre(qTile), up), 0.5f);
    EXPECT_TRUE(qTile->motionOnTop);
    engine.PointerUp(up);
    Frame();
    engine.Layout();
    EXPECT_FALSE(q.isCrossed);
    EXPECT_GT(Distance(Centre(qTile), home), 1.0f); // On its way home, not there at once.
    Seconds(0.15);
    Frame();
    engine.Layout();
    EXPECT_LT(Distance(Centre(qTile), home), 0.01f);
    EXPECT_FALSE(qTile->motionOnTop);
    EXPECT_TRUE(qTile->image->raycastTarget);

    // Dropped on an answer slot: placed, and the letter travels in from where it was let go.
    engine.PointerDown(home);
    engine.PointerMove(slot);
    engine.PointerUp(slot);
    Frame();
    EXPECT_TRUE(q.isCrossed);
    EXPECT_TRUE(a.letterExists);
    engine.Layout();
    EXPECT_LT(Distance(Centre(aTile), slot), 20.0f); // Not from the tile's slot in the question row.
    EXPECT_GT(Distance(Centre(aTile), home), 100.0f);
    EXPECT_FALSE(qTile->motionOnTop); // The dragged tile is back in its slot, hidden there.
    Seconds(0.15);
    Frame();
    engine.Layout();
    EXPECT_FALSE(aTile->motionOnTop);
    EXPECT_FALSE(m.IsRoutineRunning(m.tileTravel));
}
