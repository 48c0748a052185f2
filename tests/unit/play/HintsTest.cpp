// HintsTest.cpp — hint letters on rows the flow seldom makes, and a paid-out reward that has to wait for
// the board.
#include "../TestWorld.h"

#include <algorithm>

using testworld::PlayWorld;

namespace {

std::vector<NewLetterSlot*> RowOf(ui::Node* row)
{
    std::vector<NewLetterSlot*> slots;
    for (auto& c : row->Children())
        slots.push_back(c->GetBehaviour<NewLetterSlot>());
    return slots;
}

// Puts `letters` straight into the answer row (no check runs) and crosses one free question tile per
// placed letter, as placing them by hand would.
void Place(NewGameManager& m, const std::vector<std::string>& letters)
{
    auto answers = RowOf(m.answerContent);
    ASSERT_EQ(answers.size(), letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i].empty())
            continue;
        answers[i]->questionBlock.Letter(letters[i]);
        answers[i]->letterExists = true;
        for (NewLetterSlot* q : RowOf(m.questionContent))
            if (!q->isCrossed && q->questionBlock.Letter() == letters[i]) {
                q->EnableCross();
                q->DisableQuestionBlock();
                q->letterExists = false;
                break;
            }
    }
}

std::string Letters(ui::Node* row)
{
    std::string s;
    for (NewLetterSlot* slot : RowOf(row))
        s += slot->letterExists ? slot->questionBlock.Letter() : "_";
    return s;
}

int Crossed(ui::Node* row, const std::string& letter)
{
    int n = 0;
    for (NewLetterSlot* slot : RowOf(row))
        n += slot->isCrossed && slot->questionBlock.Letter() == letter ? 1 : 0;
    return n;
}

} // namespace

TEST_F(PlayWorld, AHintOnAFullRowPlacesOnlyOverAWrongLetter)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.5);
    // Full and right: nothing to place and nothing counted (the random draw would never end).
    Place(m, { "T", "E", "A" });
    m.expectedStrings = { "tea" };
    audio.sounds.clear();
    m.ShowOneAnswer();
    EXPECT_EQ(Letters(m.answerContent), "TEA");
    EXPECT_EQ(NewGameManager::HintsGiven, 0);
    EXPECT_TRUE(audio.sounds.empty());
    EXPECT_TRUE(Logged("the hint places no letter"));

    // Full with a wrong letter: the E goes over the A, the E at the end was its wrong copy and goes,
    // the A comes back to the question row; one E placed, one crossed.
    m.RemoveBothSlots();
    Frame();
    m.SetGameField();
    Place(m, { "T", "A", "E" });
    m.expectedStrings = { "tea" };
    m.ShowOneAnswer();
    EXPECT_EQ(Letters(m.answerContent), "TE_");
    EXPECT_EQ(Crossed(m.questionContent, "E"), 1);
    EXPECT_EQ(Crossed(m.questionContent, "A"), 0);
    EXPECT_EQ(Crossed(m.questionContent, "T"), 1);
    EXPECT_EQ(NewGameManager::HintsGiven, 1);
    EXPECT_FALSE(NewGameManager::isRemoving); // The row is not full, so nothing was tested.
}

TEST_F(PlayWorld, RewardedHintsPastTheTotalLeaveTheButtonOff)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.5);
    m.OnHintButtonTap(); // Free: T in the first slot.
    NewGameManager::HintsGiven = 6; // Five rewarded hints later, their letters taken back.
    m.isRewardEarned = true;
    Frame();
    EXPECT_EQ(NewGameManager::HintsGiven, 7);
    EXPECT_TRUE(m.isHintsOver);
    EXPECT_FALSE(m.isHintBtnEnable);
    EXPECT_FALSE(m.hintButton->button->interactable);
    // Taking a letter out switches the button back on; the next rewarded hint switches it off again.
    for (NewLetterSlot* a : Row(m.answerContent))
        if (a->letterExists) {
            m.OnAnswerBlockTapped(*a);
            break;
        }
    EXPECT_TRUE(m.isHintBtnEnable);
    m.isRewardEarned = true;
    Frame();
    EXPECT_EQ(NewGameManager::HintsGiven, 8);
    EXPECT_FALSE(m.isHintBtnEnable);
}

TEST_F(PlayWorld, ARewardWaitsForTheTestedRowToClear)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.5);
    Spell(m, "tae"); // Wrong: a flash, then the letters go back.
    ASSERT_TRUE(NewGameManager::isRemoving);
    m.isRewardEarned = true;
    int frames = 0;
    while (NewGameManager::isRemoving && frames < 200) {
        Frame();
        ++frames;
        if (NewGameManager::isRemoving) {
            ASSERT_TRUE(m.isRewardEarned) << "frame " << frames;
            ASSERT_EQ(NewGameManager::HintsGiven, 0) << "frame " << frames;
        }
    }
    ASSERT_FALSE(NewGameManager::isRemoving);
    EXPECT_GT(frames, 60); // About 1 s of flash and 0.6 s of return.
    // The frame that ended the return ran its update before; the next one gives the letter.
    EXPECT_TRUE(m.isRewardEarned);
    Frame();
    EXPECT_FALSE(m.isRewardEarned);
    EXPECT_EQ(NewGameManager::HintsGiven, 1);
    const std::string row = Letters(m.answerContent);
    EXPECT_EQ(std::count(row.begin(), row.end(), '_'), 2);
    Frames(30);
    EXPECT_EQ(NewGameManager::HintsGiven, 1);
}

TEST_F(PlayWorld, ARewardInAPausedFlashWaitsForTheResume)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.5);
    Spell(m, "tae");
    Seconds(0.3);
    m.PauseGame();
    ASSERT_FALSE(NewGameManager::isBlinking); // Cleared by the pause, yet the row is still held.
    m.isRewardEarned = true;
    Seconds(3);
    EXPECT_TRUE(m.isRewardEarned);
    EXPECT_TRUE(NewGameManager::isPaused);
    EXPECT_TRUE(m.PausePanel->ActiveSelf());
    EXPECT_EQ(NewGameManager::HintsGiven, 0);
    m.ResumeGame();
    Seconds(2);
    EXPECT_FALSE(m.isRewardEarned);
    EXPECT_EQ(NewGameManager::HintsGiven, 1);
    EXPECT_NE(Letters(m.answerContent), "___");
}

TEST_F(PlayWorld, ARewardAfterTheLastWordWaitsForTheNextBoard)
{
    prefs.SetString("LevelDet-1", "1/2|baa");
    NewGameManager& m = OpenPlay("baa", 1);
    Seconds(1.5);
    Spell(m, "aba");
    Seconds(1.5);
    ASSERT_TRUE(m.isWellDonePanelActive);
    ASSERT_TRUE(Row(m.answerContent).empty());
    m.isRewardEarned = true;
    Frames(20);
    EXPECT_TRUE(m.isRewardEarned);
    EXPECT_TRUE(m.WellDonePanel->ActiveSelf());
    EXPECT_EQ(NewGameManager::HintsGiven, 0);
    m.LoadNextLevel();
    Frame();
    EXPECT_FALSE(m.isRewardEarned);
    EXPECT_EQ(NewGameManager::HintsGiven, 1);
    EXPECT_EQ(Row(m.answerContent).size(), 3u);
}
