// PlayScreenTest.cpp — the play screen in-process: the pattern matcher, the candidate walk, the flash,
// toasts, and letter return across a removed board.
#include "../CaseNames.h"
#include "../TestWorld.h"
#include "game/play/AnswerFlash.h"
#include "game/play/NewAnswerSection.h"

#include <set>

using testworld::PlayWorld;

namespace {

struct MatchCase {
    const char* pattern;
    std::vector<std::string> matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << testsupport::Quoted(c.pattern); }

class MatchingStrings : public ::testing::TestWithParam<MatchCase> {
protected:
    void TearDown() override { NewGameManager::ResetStatics(); }
};

} // namespace

TEST_P(MatchingStrings, KeepsUnfoundAnswersThatFitThePattern)
{
    NewGameManager m;
    m.answersToShow = { "tea", "eat", "ate", "at" };
    EXPECT_EQ(m.GetMatchingStrings(GetParam().pattern), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Table, MatchingStrings,
    ::testing::Values(
        //        pattern  matches, in answersToShow order
        MatchCase { "___", {} }, // No letter matches nothing, not everything.
        MatchCase { "", {} }, MatchCase { "T__", { "tea" } }, MatchCase { "_A_", { "eat" } },
        MatchCase { "A__", { "ate", "at" } },
        MatchCase { "a", { "ate", "at" } }, // Letters compare lower-cased; a short pattern is a prefix.
        MatchCase { "__T", { "eat" } }, // Past the end of "at": no match.
        MatchCase { "_T_E", {} }, // Past the end of every answer.
        MatchCase { "A?E", { "ate" } }), // Any non-letter is a wildcard.
    testsupport::PrintedName());

namespace {

struct WalkCase {
    std::vector<std::string> placed; // Answer row letters, "" for an empty slot.
    std::vector<std::string> before; // expectedStrings before the walk.
    std::vector<std::string> after;
};

// Names a walk by its answer row, "_" for an empty slot.
void PrintTo(const WalkCase& c, std::ostream* os)
{
    for (const auto& letter : c.placed)
        *os << (letter.empty() ? "_" : letter);
}

class CandidateWalk : public PlayWorld, public ::testing::WithParamInterface<WalkCase> { };

} // namespace

TEST_P(CandidateWalk, FollowsTheCorrectlyPlacedLetters)
{
    NewGameManager& m = OpenPlay("tea", 1);
    auto row = Row(m.answerContent);
    ASSERT_EQ(row.size(), 3u);
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i]->questionBlock.Letter(GetParam().placed[i]);
        row[i]->letterExists = !GetParam().placed[i].empty();
    }
    m.expectedStrings = GetParam().before;
    m.CheckForCorrectLetterString("test");
    EXPECT_EQ(m.expectedStrings, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, CandidateWalk,
    ::testing::Values(
        //       placed            before     after          (answers tea, eat, ate)
        WalkCase { { "T", "", "" }, {}, { "tea" } },
        WalkCase { { "", "A", "" }, {}, { "eat" } }, // The list fills mid-walk; slot 2 then probes "_".
        WalkCase { { "E", "A", "T" }, {}, { "eat" } }, WalkCase { { "X", "Q", "Z" }, {}, {} },
        // Once the list is filled, slot 1 is judged by a probe that holds only the positions examined
        // since: "a" at position 0 finds "ate", whose second letter is not "a".
        WalkCase { { "T", "A", "" }, {}, { "tea" } },
        // An empty probe match stops the walk and keeps the list as it was.
        WalkCase { { "", "", "" }, { "ate" }, { "ate" } }),
    testsupport::PrintedName());

TEST_F(PlayWorld, FlashIsFiveOnOffCyclesEndingTransparent)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.0); // From here on the blend factor is 1.
    ui::Image* glow = m.answerContent->Parent()->Get<ui::Image>();
    ASSERT_NE(glow, nullptr);
    m.EnableRed();
    EXPECT_TRUE(NewGameManager::isBlinking);
    EXPECT_EQ(audio.sounds.back(), "play wrongWordSound");
    std::vector<ui::Color> seen { glow->color };
    for (int f = 1; f <= 60; ++f) {
        Frame();
        if (f % 6 == 0)
            seen.push_back(glow->color);
        if (f < 60) {
            EXPECT_TRUE(NewGameManager::isBlinking) << "frame " << f;
        }
    }
    ASSERT_EQ(seen.size(), 11u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(seen[i], i % 2 == 0 ? flash::DrawnRed : flash::Rest) << "half-step " << i;
    EXPECT_EQ(seen[10], flash::Rest);
    EXPECT_EQ(m.lerpedColor, flash::Rest);
    EXPECT_FALSE(NewGameManager::isBlinking);
    EXPECT_FALSE(m.resultMark->ActiveSelf());
}

TEST_F(PlayWorld, FlashWithinTheFirstSecondIsBlended)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(0.5 - 1.0 / 60); // Game time 0.5 exactly.
    m.EnableGreen();
    const ui::Color c = m.lerpedColor;
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

TEST_F(PlayWorld, AnswerSectionFlashesItsOwnImageWithoutSound)
{
    OpenPlay("tea", 1);
    Seconds(1.0);
    ui::Node node("section");
    node.image.emplace();
    auto* section = static_cast<NewAnswerSection*>(node.AddBehaviour(std::make_unique<NewAnswerSection>()));
    EXPECT_EQ(section->lerpedColor, (ui::Color { 1, 1, 1, 1 }));
    audio.sounds.clear();
    section->EnableGreen();
    EXPECT_EQ(node.image->color, flash::Green);
    EXPECT_TRUE(NewGameManager::isBlinking);
    for (int f = 0; f < 60; ++f) {
        platform::GameTime::BeginFrame();
        platform::GameTime::AdvanceTick(60);
        section->ResumeRoutines();
    }
    EXPECT_EQ(node.image->color, flash::Rest);
    EXPECT_FALSE(NewGameManager::isBlinking);
    EXPECT_TRUE(audio.sounds.empty());
}

TEST_F(PlayWorld, ToastsCarryTheirOwnTextsInOrder)
{
    NewGameManager& m = OpenPlay("tea", 1);
    m.ShowToastOnUiThread("TEA: Word already found");
    m.ShowToastOnUiThread("ATE: Word already found");
    EXPECT_EQ(m.toastString, "ATE: Word already found");
    EXPECT_TRUE(platform::TheJournal().toasts.empty())
        << "the runnable runs on a later turn of the UI thread";
    Frame();
    EXPECT_EQ(platform::TheJournal().toasts,
        (std::vector<std::string> { "TEA: Word already found", "ATE: Word already found" }));
}

TEST_F(PlayWorld, WithoutAndroidARepeatedWordShowsNoToast)
{
    NewGameManager& m = OpenPlay("tea", 1, { .android = false });
    Seconds(1.0);
    Spell(m, "tea");
    Seconds(2.0);
    Spell(m, "tea");
    EXPECT_TRUE(Logged("ShowRedGlow"));
    Frame();
    EXPECT_TRUE(platform::TheJournal().toasts.empty());
    m.ShowCustomToast("Hello");
    Frame();
    EXPECT_TRUE(platform::TheJournal().toasts.empty());
}

TEST_F(PlayWorld, LetterReturnStopsWhenItsBoardIsRemoved)
{
    // A board taken away while its letters are going back (as a restart does) is never touched again,
    // and the routines leave the next board alone.
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.0);
    Spell(m, "tea");
    ASSERT_TRUE(NewGameManager::isRemoving);
    Seconds(1.1); // The flash and the first letter are over.
    auto oldRow = Row(m.answerContent);
    ASSERT_EQ(oldRow[0]->questionBlock.Letter(), "");
    ASSERT_EQ(oldRow[1]->questionBlock.Letter(), "E");
    m.RemoveBothSlots();
    EXPECT_FALSE(NewGameManager::isRemoving);
    EXPECT_EQ(m.currentQnsSlot, nullptr);
    Frame(); // The old slots are freed at the end of this frame.
    m.SetGameField();
    auto newRow = Row(m.answerContent);
    ASSERT_EQ(newRow.size(), 3u);
    Spell(m, "e");
    EXPECT_EQ(newRow[0]->questionBlock.Letter(), "E");
    Seconds(1.0);
    EXPECT_EQ(newRow[0]->questionBlock.Letter(), "E");
    EXPECT_FALSE(NewGameManager::isRemoving);
    EXPECT_EQ(m.answersShowed, (std::vector<std::string> { "tea" }));
    EXPECT_EQ(newRow[0]->correctLetters, (std::vector<std::string> { "E", "A" }));
}

TEST_F(PlayWorld, StaticsSurviveTheScreenAndInstanceIsClearedWithIt)
{
    NewGameManager& m = OpenPlay("tea", 1);
    EXPECT_EQ(NewGameManager::Instance, &m);
    // No free hint left: the next screen's hint button must offer a video although its own count of
    // hints starts again at 0.
    NewGameManager::FreeHints = 0;
    NewGameManager::HintsGiven = 3;
    engine.Load("GamePlay");
    Frame();
    EXPECT_NE(NewGameManager::Instance, &m);
    ASSERT_NE(NewGameManager::Instance, nullptr);
    EXPECT_EQ(NewGameManager::HintsGiven, 0) << "the first frame resets it";
    ui::Node* hintButton = NewGameManager::Instance->hintButton;
    ASSERT_NE(hintButton, nullptr);
    Frame(); // The badge follows the price once a frame.
    EXPECT_FALSE(hintButton->Find("hintBadgeFree")->ActiveSelf());
    EXPECT_TRUE(hintButton->Find("hintBadgeVideo")->ActiveSelf());
    engine.Shutdown();
    EXPECT_EQ(NewGameManager::Instance, nullptr);
}

TEST_F(PlayWorld, WithNoPuzzleThereIsNothingToWin)
{
    // The count labels of a level that is not in the list agree (both empty), yet a full-row test, as a
    // hint would run it, must not complete the level.
    NewGameManager& m = OpenPlay("tea", 9);
    EXPECT_TRUE(m.answers.empty());
    EXPECT_EQ(m.counterText->text, "");
    m.CheckSlotFilledAndShow();
    Seconds(0.5);
    EXPECT_FALSE(m.isWellDonePanelActive);
    EXPECT_EQ(GlobalData::nextLevel, 2);
    EXPECT_TRUE(WordsJson::showedId.empty());
}

TEST_F(PlayWorld, TheRandomPickDrawsFromTheIdsTheMenuLoads)
{
    // The level flow never picks at random, yet the pick and the diagnostic count read the very ids
    // the main menu's LoadLevels fills; no id to pick, or an id with no record, ends in the
    // congratulation panel.
    NewGameManager& m = OpenPlay("tea", 1);
    ASSERT_NE(m.CountText, nullptr);
    EXPECT_EQ(m.CountText->text, "ToShow 0");
    GameMenu::LoadLevels();
    Frame();
    EXPECT_EQ(m.CountText->text, "ToShow 3");
    std::set<int> picked;
    for (int i = 0; i < 60; ++i) {
        m.GetWord();
        ASSERT_TRUE(m.wordObject);
        EXPECT_EQ(m.wordObject->id, NewGameManager::currentId);
        picked.insert(NewGameManager::currentId);
    }
    EXPECT_EQ(picked, (std::set<int> { 1, 2, 3 }));
    EXPECT_FALSE(m.isCommingSoonPanelActive);
    EXPECT_EQ(GlobalData::level, 1) << "a pick changes no level";

    GameMenu::wordsToShow = { 9 };
    m.GetWord();
    EXPECT_EQ(NewGameManager::currentId, 9);
    EXPECT_FALSE(m.wordObject);
    EXPECT_TRUE(m.isCommingSoonPanelActive);

    m.CommingSoonPanel.Hide();
    ASSERT_FALSE(m.isCommingSoonPanelActive);
    GameMenu::wordsToShow.clear();
    m.GetWord();
    EXPECT_EQ(NewGameManager::currentId, -1);
    EXPECT_FALSE(m.wordObject);
    EXPECT_TRUE(m.isCommingSoonPanelActive);
}
