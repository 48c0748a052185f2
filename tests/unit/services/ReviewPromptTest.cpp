// ReviewPromptTest.cpp — continuing from a won level: the review count, the rating prompt, and one
// continuation per win whatever is tapped again.
#include "../CaseNames.h"
#include "../TestWorld.h"

#include <climits>
#include <optional>
#include <ostream>

using testworld::AdWorld;
using testworld::PlayWorld;

namespace {

// Delegates to a memory store and writes down every integer set and every save, in order.
class RecordingStore final : public platform::PreferenceStore {
public:
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    std::optional<int> GetInt(std::string_view key) const override { return inner.GetInt(key); }
    std::optional<std::string> GetString(std::string_view key) const override { return inner.GetString(key); }
    // Records the write as "key=value" before passing it on, so setting "PlayCount" to 1 leaves
    // "PlayCount=1". Strings and deletions pass through unrecorded; of those only a following save
    // shows.
    void SetInt(std::string_view key, int value) override
    {
        writes.push_back(std::string(key) + "=" + std::to_string(value));
        inner.SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override { inner.SetString(key, value); }
    void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
    void Save() override { writes.push_back("save"); }
    platform::MemoryPreferenceStore inner;
    std::vector<std::string> writes;
};

// One row of the table. `stored` is optional because a missing key and a stored 0 are separate
// starts that must both end at 1.
struct CountCase {
    std::optional<int> stored; // "PlayCount" before the continuation; none when absent.
    int after;
    bool prompt;
};

void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << (c.stored ? std::to_string(*c.stored) : std::string("absent")) << " -> " << c.after;
}

class PlayCount : public AdWorld, public ::testing::WithParamInterface<CountCase> { };

} // namespace

TEST_P(PlayCount, RisesByOneAndAsksForARatingOnMultiplesOfTen)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    // The count goes into the store after the screen has opened, so the continuation must take it
    // from the store and not from a value kept since opening.
    if (GetParam().stored)
        prefs.SetInt("PlayCount", *GetParam().stored);
    WinPairsLevel(m);
    m.CheckForReview();
    EXPECT_EQ(prefs.GetInt("PlayCount"), GetParam().after);
    EXPECT_EQ(m.playCount, GetParam().after);
    EXPECT_EQ(m.rateUsPanel->ActiveSelf(), GetParam().prompt);
    // The prompt holds the whole move back: from 9 the count becomes 10, the level stays 1 and the
    // ad counter stays 0. From 8 it becomes 9, no prompt shows, and both move on at once.
    EXPECT_EQ(GlobalData::level, GetParam().prompt ? 1 : 2);
    EXPECT_EQ(adScript->LevelsPlayedSinceAd(), GetParam().prompt ? 0 : 1);
    EXPECT_TRUE(m.isWellDonePanelActive == GetParam().prompt); // Kept set while the prompt is up.
    EXPECT_FALSE(m.WellDonePanel->ActiveSelf());
}

// The last row wraps 2147483647 to -2147483648, whose remainder by ten is -8, so no prompt is due.
INSTANTIATE_TEST_SUITE_P(Table, PlayCount,
    ::testing::Values(
        //        stored        after    prompt
        CountCase { std::nullopt, 1, false }, CountCase { 0, 1, false }, CountCase { 8, 9, false },
        CountCase { 9, 10, true }, CountCase { 10, 11, false }, CountCase { 19, 20, true },
        CountCase { -1, 0, true }, // A hand-set count: 0 is a multiple of ten too.
        CountCase { INT_MAX, INT_MIN, false }), // Wraps as a 32-bit counter, no overflow.
    testsupport::PrintedName());

TEST_F(AdWorld, FirstContinuationCreatesTheCountWithZeroAndSavesEachStep)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    RecordingStore store;
    // Swapped in after opening, so the recording store sees only what happens from here on.
    services.prefs = &store;
    platform::Install(services);
    WinPairsLevel(m);
    // Winning may write to the store itself, so the list is emptied to leave only the writes of
    // the continuation.
    store.writes.clear();
    m.CheckForReview();
    // Guards the iterator arithmetic below. Moving on may write more, so only the first four
    // entries are compared.
    ASSERT_GE(store.writes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(store.writes.begin(), store.writes.begin() + 4),
        (std::vector<std::string> { "PlayCount=0", "save", "PlayCount=1", "save" }));
    // Puts back by hand the state a win leaves, because the first continuation used it up and a
    // second one would otherwise do nothing.
    m.WellDonePanel->SetActive(true);
    m.moveOn = NewGameManager::MoveOn::Continue;
    store.writes.clear();
    m.CheckForReview();
    // The key exists by now, so no zero is written first: the count goes straight from 1 to 2.
    EXPECT_EQ(std::vector<std::string>(store.writes.begin(), store.writes.begin() + 2),
        (std::vector<std::string> { "PlayCount=2", "save" }));
}

namespace {

// A sequence of taps made while the rating prompt is up. Whatever the sequence, the test expects
// the same end state; only the opened link differs.
struct TapsCase {
    const char* name;
    std::vector<std::string> taps; // After the tenth continuation: "rate", "close", "continue".
    bool linkOpened;
};

void PrintTo(const TapsCase& c, std::ostream* os) { *os << c.name; }

class SecondTaps : public AdWorld, public ::testing::WithParamInterface<TapsCase> { };

} // namespace

TEST_P(SecondTaps, MoveOnExactlyOneLevelOnOneBoard)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    // One short of a multiple of ten, so the continuation below makes it 10 and raises the prompt.
    prefs.SetInt("PlayCount", 9);
    WinPairsLevel(m);
    m.CheckForReview();
    ASSERT_TRUE(m.rateUsPanel->ActiveSelf());
    for (const auto& tap : GetParam().taps) {
        if (tap == "rate")
            m.RateGame();
        else if (tap == "close")
            m.HideRateUsPanel();
        else
            m.CheckForReview();
        // A frame after each tap, so that a repeated tap meets whatever the one before it left
        // behind.
        Frame();
    }
    // Leaves time for a delayed second move to show itself before the level and the board are
    // checked.
    Seconds(1);
    EXPECT_EQ(GlobalData::level, 2);
    EXPECT_EQ(adScript->LevelsPlayedSinceAd(), 1);
    // Still 10: a "continue" tapped under the prompt or after it must not count the same win
    // again.
    EXPECT_EQ(prefs.GetInt("PlayCount"), 10);
    EXPECT_FALSE(m.rateUsPanel->ActiveSelf());
    EXPECT_FALSE(m.isWellDonePanelActive);
    EXPECT_EQ(m.questionContent->ChildCount(), 2u); // One board, not two laid over each other.
    EXPECT_EQ(m.answerContent->ChildCount(), 2u);
    EXPECT_EQ(m.answersToShow, std::vector<std::string> { "be" });
    // Compares the whole list, so "RateTwice" must open the page once, and "CloseThenRate" not at
    // all because the prompt has already gone.
    EXPECT_EQ(system.links,
        GetParam().linkOpened ? std::vector<std::string> { settings.storePageLink }
                              : std::vector<std::string> {});
    // The next level plays and counts as usual.
    WinPairsLevel(m);
    EXPECT_EQ(m.counterText->text, "1/1");
    // The win must be stored under level 2 with its single word, which a skipped or doubled level
    // would upset.
    EXPECT_EQ(prefs.GetString("LevelDet-2"), "1/1|be");
}

// In the last row the first "continue" meets the open prompt, "close" makes the move, and the
// final "continue" finds nothing left to leave.
INSTANTIATE_TEST_SUITE_P(Table, SecondTaps,
    ::testing::Values(TapsCase { "RateOnce", { "rate" }, true },
        TapsCase { "RateTwice", { "rate", "rate" }, true },
        TapsCase { "RateThenClose", { "rate", "close" }, true }, TapsCase { "CloseOnce", { "close" }, false },
        TapsCase { "CloseTwice", { "close", "close" }, false },
        TapsCase { "CloseThenRate", { "close", "rate" }, false },
        TapsCase { "ContinueUnderThePrompt", { "continue", "close", "continue" }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdWorld, ASecondContinueUnderAShowingInterstitialDoesNothing)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    ads.interstitial->loaded = true;
    // This win makes it 5, the count at which the interstitial is shown here.
    adScript->levelesSinceAd = 4;
    WinPairsLevel(m);
    m.CheckForReview();
    ASSERT_EQ(ads.Count("show interstitial"), 1u);
    EXPECT_TRUE(m.WellDonePanel->ActiveSelf()); // Kept under the ad.
    m.CheckForReview();
    // Also tries the move directly, past the review step, since both ways in must refuse a second
    // move.
    m.LoadNextLevel();
    // The level has already advanced under the ad; only hiding the panel and resetting the ad
    // counter wait for the ad to close.
    EXPECT_EQ(GlobalData::level, 2);
    EXPECT_EQ(adScript->LevelsPlayedSinceAd(), 5);
    EXPECT_EQ(prefs.GetInt("PlayCount"), 1);
    EXPECT_EQ(ads.Count("show interstitial"), 1u);
    EXPECT_EQ(m.questionContent->ChildCount(), 2u);
    // Closing is raised by hand: it hides the panel and takes the counter from 5 back to 0.
    ads.interstitial->onAdClosed.Raise(ads.interstitial);
    EXPECT_FALSE(m.WellDonePanel->ActiveSelf());
    EXPECT_EQ(adScript->LevelsPlayedSinceAd(), 0);
}

TEST_F(PlayWorld, WithoutAnAdControllerMovingOnStillHidesTheResultPanels)
{
    NewGameManager& m = OpenPlay("tea", 1);
    m.LoadNextLevel(); // Nothing won yet: nothing to leave.
    EXPECT_EQ(GlobalData::level, 1);
    // Stands in for a win: the panel, its flag and the pending move are set directly, and the same
    // call that did nothing above now advances the level.
    m.WellDonePanel->SetActive(true);
    m.isWellDonePanelActive = true;
    m.moveOn = NewGameManager::MoveOn::Continue;
    m.LoadNextLevel();
    EXPECT_EQ(GlobalData::level, 2);
    EXPECT_FALSE(m.isWellDonePanelActive);
    // With no controller to raise the hide event, the screen has to hide its own panels, and it
    // logs that it did.
    EXPECT_FALSE(m.WellDonePanel->ActiveSelf());
    EXPECT_TRUE(Logged("GamePlay: no ad controller counts the level; the result panels are hidden"));
}
