// PauseTest.cpp — what a pause keeps of the input guards, the board while paused, and what a restart
// resets.
#include "../CaseNames.h"
#include "../TestWorld.h"

using testworld::PlayWorld;

// The wrong word raises both guards, and the pause moves them into heldBlinking and heldRemoving
// until the resume puts them back. A resume with no pause before it has nothing held, so it must
// leave the live flags as they are.
TEST_F(PlayWorld, OnlyThePauseOfARunningGameKeepsTheGuards)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.5);
    // Resuming a running game gives nothing back.
    NewGameManager::isBlinking = true;
    m.ResumeGame();
    EXPECT_TRUE(NewGameManager::isBlinking);
    // No flash was started, so the flag set by hand is also taken down by hand before the real
    // wrong word.
    NewGameManager::isBlinking = false;

    Spell(m, "tae");
    m.PauseGame();
    EXPECT_FALSE(NewGameManager::isBlinking);
    EXPECT_FALSE(NewGameManager::isRemoving);
    m.PauseGame(); // Sees the cleared guards; keeps what the first pause took.
    EXPECT_TRUE(m.heldBlinking);
    EXPECT_TRUE(m.heldRemoving);
    m.ResumeGame();
    EXPECT_TRUE(NewGameManager::isBlinking);
    EXPECT_TRUE(NewGameManager::isRemoving);
    EXPECT_FALSE(m.isGuardHeld);
}

// One letter is placed before the pause so that all three taps can be tried: picking a tile,
// filling an empty slot and taking a letter back.
TEST_F(PlayWorld, TheBoardTakesNoTapsWhilePaused)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.5);
    auto q = Row(m.questionContent);
    auto a = Row(m.answerContent);
    m.OnQuestionBlockTapped(*q[0]);
    m.OnAnswerBlockTapped(*a[0]);
    ASSERT_TRUE(a[0]->letterExists);
    m.PauseGame();
    // Cleared after the pause, so the check at the end hears only the refused taps.
    audio.sounds.clear();
    m.OnQuestionBlockTapped(*q[1]);
    m.OnAnswerBlockTapped(*a[1]);
    m.OnAnswerBlockTapped(*a[0]);
    EXPECT_EQ(m.currentQnsSlot, nullptr);
    EXPECT_FALSE(q[1]->isDisabled);
    EXPECT_FALSE(a[1]->letterExists);
    EXPECT_TRUE(a[0]->letterExists);
    EXPECT_TRUE(audio.sounds.empty());
}

namespace {

// The state before a restart, then what is expected after it. freeHintsOver has no second value
// because it must stay the same.
struct RestartCase {
    int hintsGiven;
    bool hintsOver, freeHintsOver;
    int hintsGivenAfter;
    bool hintsOverAfter;
};

void PrintTo(const RestartCase& c, std::ostream* os)
{
    *os << "given " << c.hintsGiven << (c.hintsOver ? " over" : "") << (c.freeHintsOver ? " freeOver" : "");
}

// PlayWorld is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RestartHints : public PlayWorld, public ::testing::WithParamInterface<RestartCase> { };

} // namespace

TEST_P(RestartHints, CountGoesBackToOneOnceTheFreeHintIsUsed)
{
    NewGameManager& m = OpenPlay("tea", 1);
    const RestartCase& c = GetParam();
    NewGameManager::HintsGiven = c.hintsGiven;
    m.isHintsOver = c.hintsOver;
    m.isFreeHintsOver = c.freeHintsOver;
    // Switched off first, so the last check proves that the restart switches it on.
    m.HintBtnEnable(false);
    m.RestartPuzzle();
    EXPECT_EQ(NewGameManager::HintsGiven, c.hintsGivenAfter);
    EXPECT_EQ(m.isHintsOver, c.hintsOverAfter);
    EXPECT_EQ(m.isFreeHintsOver, c.freeHintsOver); // Never touched.
    EXPECT_TRUE(m.isHintBtnEnable);
}

// The count decides, not the flags: 0 stays 0 and keeps hintsOver even when set, while 7 drops to
// 1 and clears it. The 3 drops to 1 although freeHintsOver is false.
INSTANTIATE_TEST_SUITE_P(Table, RestartHints,
    ::testing::Values(
        //          given  over   freeOver  given after  over after
        RestartCase { 0, false, false, 0, false }, RestartCase { 0, true, true, 0, true },
        RestartCase { 1, false, true, 1, false }, RestartCase { 7, true, true, 1, false },
        RestartCase { 3, false, false, 1, false }),
    testsupport::PrintedName());

TEST_F(PlayWorld, ARestartOfAWonLevelLeavesTheNextBoardAlone)
{
    // P still works with the well-done panel up, and the pause panel's restart is under it.
    prefs.SetString("LevelDet-1", "1/2|baa");
    NewGameManager& m = OpenPlay("baa", 1);
    Seconds(1.5);
    // The stored record already holds "baa", so this one word wins the level.
    Spell(m, "aba");
    Seconds(1.5);
    ASSERT_TRUE(m.isWellDonePanelActive);
    m.PauseGame();
    m.PuzzleRestart();
    // Gives a board laid out late by the restart time to show up.
    Frames(2);
    EXPECT_TRUE(Row(m.answerContent).empty());
    EXPECT_TRUE(Row(m.questionContent).empty());
    m.ResumeGame();
    m.LoadNextLevel();
    Frame();
    // A board left over from the restart would make this more than three slots.
    EXPECT_EQ(Row(m.answerContent).size(), 3u);
    EXPECT_EQ(Row(m.questionContent).size(), 3u);
    EXPECT_EQ(m.answersToShow, (std::vector<std::string> { "abb", "bab" }));
}
