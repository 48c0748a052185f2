// AdScriptTest.cpp — the ad controller: one per launch, the level counter, its event lines, the banner
// retry spacing, rewards, and events that arrive on another thread.
#include "../CaseNames.h"
#include "../TestWorld.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <thread>

using testworld::AdWorld;

namespace {

bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace

TEST_F(AdWorld, ASecondControllerRemovesItselfAndTheFirstStays)
{
    network.Override(platform::Reachability::ViaLocalAreaNetwork);
    AdScript* first = Launch();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Launch(), nullptr);
    EXPECT_EQ(AdScript::Instance, first);
    EXPECT_EQ(ads.Count("initialise"), 1u);
    EXPECT_EQ(ads.Count("initialise mediation"), 1u);
    EXPECT_EQ(ads.Count("load banner"), 1u);
    // Only the game's own units are requested; the test set is held.
    EXPECT_EQ(ads.calls,
        (std::vector<std::string> { "initialise", "create banner sim-banner-prod-1 bottom", "load banner",
            "create rewarded sim-rewarded-prod-1", "load rewarded",
            "create interstitial sim-interstitial-prod-1", "load interstitial", "initialise mediation" }));
    EXPECT_EQ(first->test_BanneradUnitId, "sim-banner-test-1");
}

namespace {

struct CounterCase {
    int value;
    bool interstitialLoaded;
    bool shown; // The interstitial is shown and the panel waits under it.
    bool reloaded; // A new interstitial is requested.
};

void PrintTo(const CounterCase& c, std::ostream* os)
{
    *os << c.value << (c.interstitialLoaded ? " loaded" : " not loaded");
}

class LevelCounter : public AdWorld, public ::testing::WithParamInterface<CounterCase> { };

} // namespace

TEST_P(LevelCounter, HidesThePanelsBelowTheThresholdAndShowsALoadedInterstitialFromIt)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    ASSERT_NE(ads.interstitial, nullptr);
    ads.interstitial->loaded = GetParam().interstitialLoaded;
    m.WellDonePanel->SetActive(true);
    m.isWellDonePanelActive = true;
    m.OhNoPanel->SetActive(true);
    m.isOhNoPanelActive = true;
    ads.calls.clear();

    adScript->LevelsPlayedSinceAd(GetParam().value);

    EXPECT_EQ(adScript->LevelsPlayedSinceAd(), GetParam().value);
    EXPECT_EQ(prefs.GetInt("LevelsPlayedSinceAd"), GetParam().value);
    EXPECT_EQ(Has(ads.calls, "show interstitial"), GetParam().shown);
    EXPECT_EQ(
        Has(ads.calls, "destroy interstitial") && Has(ads.calls, "load interstitial"), GetParam().reloaded);
    EXPECT_EQ(m.isWellDonePanelActive, GetParam().shown);
    EXPECT_EQ(m.WellDonePanel->ActiveSelf(), GetParam().shown);
    EXPECT_EQ(m.isOhNoPanelActive, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelCounter,
    ::testing::Values(
        //          value loaded  shown  reloaded
        CounterCase { 0, true, false, false }, CounterCase { 1, true, false, false },
        CounterCase { 4, true, false, false }, // One below the threshold: never an ad.
        CounterCase { 5, true, true, false }, CounterCase { 5, false, false, true },
        CounterCase { 6, true, true, false }, // The turn passes on until one is shown.
        CounterCase { 6, false, false, true }),
    testsupport::PrintedName());

TEST_F(AdWorld, WithNoPlayScreenTheCounterOnlyCountsAndStores)
{
    network.Override(platform::Reachability::ViaLocalAreaNetwork);
    adScript = Launch();
    adScript->LevelsPlayedSinceAd(2);
    adScript->LevelsPlayedSinceAd(5); // Not loaded: a new request, and nothing to hide.
    EXPECT_EQ(prefs.GetInt("LevelsPlayedSinceAd"), 5);
    EXPECT_EQ(ads.Count("load interstitial"), 2u);
}

namespace {

struct LineCase {
    const char* what;
    std::function<void(testworld::FakeAds&)> raise;
    const char* line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class EventLines : public AdWorld, public ::testing::WithParamInterface<LineCase> { };

const std::string Odd = "no\nfill\t\x01!"; // Control characters from outside the game.

} // namespace

TEST_P(EventLines, AreWrittenExactlyWithOutsideTextEscaped)
{
    OpenWithAds("pairs", 1);
    log.clear();
    GetParam().raise(ads);
    ASSERT_FALSE(log.empty()) << GetParam().what;
    EXPECT_EQ(log.front(), GetParam().line) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, EventLines,
    ::testing::Values(LineCase { "banner loaded", [](auto& a) { a.banner->onAdLoaded.Raise(a.banner); },
                          "HandleAdLoaded event received" },
        LineCase { "banner failed", [](auto& a) { a.banner->onAdFailedToLoad.Raise(Odd); },
            "HandleFailedToReceiveAd event received with message: no\\nfill\\t\\u0001!" },
        LineCase { "banner opening", [](auto& a) { a.banner->onAdOpening.Raise(a.banner); },
            "HandleAdOpened event received" },
        LineCase { "banner closed", [](auto& a) { a.banner->onAdClosed.Raise(a.banner); },
            "HandleAdClosed event received" },
        LineCase { "banner leaving", [](auto& a) { a.banner->onAdLeavingApplication.Raise(a.banner); },
            "HandleAdLeavingApplication event received" },
        LineCase { "interstitial loaded", [](auto& a) { a.interstitial->onAdLoaded.Raise(a.interstitial); },
            "HandleAdLoaded event received" },
        LineCase { "interstitial failed", [](auto& a) { a.interstitial->onAdFailedToLoad.Raise(Odd); },
            "HandleFailedToReceiveAd event received with message: no\\nfill\\t\\u0001!" },
        LineCase { "interstitial opening", [](auto& a) { a.interstitial->onAdOpening.Raise(a.interstitial); },
            "HandleAdOpened event received" },
        LineCase { "interstitial failed to show",
            [](auto& a) { a.interstitial->onAdFailedToShow.Raise(Odd); },
            "HandleInterstitialAdFailedToShow event received with message: no\\nfill\\t\\u0001!" },
        LineCase { "interstitial leaving",
            [](auto& a) { a.interstitial->onAdLeavingApplication.Raise(a.interstitial); },
            "HandleAdLeavingApplication event received" },
        LineCase { "rewarded loaded", [](auto& a) { a.rewarded->onAdLoaded.Raise(a.rewarded); },
            "HandleRewardedAdLoaded event received" },
        LineCase { "rewarded failed", [](auto& a) { a.rewarded->onAdFailedToLoad.Raise(Odd); },
            "HandleRewardedAdFailedToLoad event received with message: no\\nfill\\t\\u0001!" },
        LineCase { "rewarded opening", [](auto& a) { a.rewarded->onAdOpening.Raise(a.rewarded); },
            "HandleRewardedAdOpening event received" },
        LineCase { "rewarded failed to show", [](auto& a) { a.rewarded->onAdFailedToShow.Raise(Odd); },
            "HandleRewardedAdFailedToShow event received with message: no\\nfill\\t\\u0001!" },
        LineCase { "reward of 10 coins",
            [](auto& a) {
                a.rewarded->onUserEarnedReward.Raise(platform::AdReward { 10.0, "coins" });
            },
            "HandleRewardedAdRewarded event received for 10 coins" },
        LineCase { "reward of 2.5 odd",
            [](auto& a) {
                a.rewarded->onUserEarnedReward.Raise(platform::AdReward { 2.5, "gem\ns" });
            },
            "HandleRewardedAdRewarded event received for 2.5 gem\\ns" },
        LineCase { "rewarded closed", [](auto& a) { a.rewarded->onAdClosed.Raise(a.rewarded); },
            "HandleRewardedAdClosed event received" }),
    [](const auto& info) {
        std::string name = info.param.what;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST_F(AdWorld, ClosedInterstitialHidesThePanelsAndRestartsTheCounterOnlyWithATracker)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    ASSERT_TRUE(ScoreTracker::Present()); // The play screen always carries one.
    ads.interstitial->loaded = true;
    adScript->LevelsPlayedSinceAd(5);
    ASSERT_TRUE(Has(ads.calls, "show interstitial"));
    m.WellDonePanel->SetActive(true);
    m.isWellDonePanelActive = true;
    log.clear();
    ads.interstitial->onAdClosed.Raise(ads.interstitial);
    EXPECT_TRUE(log.empty()); // The close has no line of its own.
    EXPECT_EQ(adScript->LevelsPlayedSinceAd(), 0);
    EXPECT_EQ(prefs.GetInt("LevelsPlayedSinceAd"), 0);
    EXPECT_FALSE(m.isWellDonePanelActive);
    EXPECT_FALSE(m.WellDonePanel->ActiveSelf());

    // Without a tracker the counter stays, but the panels must not stay over the next board.
    ScoreTracker::Instance = nullptr;
    adScript->LevelsPlayedSinceAd(5);
    m.WellDonePanel->SetActive(true);
    m.isWellDonePanelActive = true;
    ads.interstitial->onAdClosed.Raise(ads.interstitial);
    EXPECT_EQ(adScript->LevelsPlayedSinceAd(), 5);
    EXPECT_FALSE(m.isWellDonePanelActive);
    EXPECT_FALSE(m.WellDonePanel->ActiveSelf());
}

TEST_F(AdWorld, FailedShowHidesThePanelsAndKeepsTheTurn)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    ads.interstitial->loaded = true;
    m.WellDonePanel->SetActive(true);
    m.isWellDonePanelActive = true;
    adScript->LevelsPlayedSinceAd(5);
    ASSERT_TRUE(m.isWellDonePanelActive);
    ads.interstitial->loaded = false; // One load serves one show, whether it worked or not.
    ads.interstitial->onAdFailedToShow.Raise("The ad could not be shown");
    EXPECT_FALSE(m.isWellDonePanelActive);
    EXPECT_FALSE(m.WellDonePanel->ActiveSelf());
    EXPECT_EQ(adScript->LevelsPlayedSinceAd(), 5);
}

TEST(AdScriptBanner, RetryWaitsDoubleFromOneSecondToAMinuteAfterTheFirstFailure)
{
    //                     failures in a row: 0  1  2  3  4  5  6   7   8   9   1000
    const double expected[] = { 0, 0, 1, 2, 4, 8, 16, 32, 60, 60 };
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(AdScript::BannerRetryDelay(n), expected[n]) << n << " failures";
    EXPECT_EQ(AdScript::BannerRetryDelay(1000), 60);
}

TEST_F(AdWorld, BannerReplacedInsideItsOwnEventsIsRequestedAgainAndSpacedOnFailures)
{
    OpenWithAds("pairs", 1);
    ads.calls.clear();
    // A failure replaces the banner from inside its own event; the old one must outlive the raise.
    ads.banner->onAdFailedToLoad.Raise("No fill");
    EXPECT_EQ(ads.calls,
        (std::vector<std::string> {
            "destroy banner", "create banner sim-banner-prod-1 bottom", "load banner" }));
    ads.calls.clear();
    ads.banner->onAdFailedToLoad.Raise("No fill");
    EXPECT_TRUE(ads.calls.empty());
    EXPECT_EQ(adScript->bannerRetrySeconds, 1);
    Frames(59);
    EXPECT_TRUE(ads.calls.empty());
    Frame();
    EXPECT_EQ(ads.Count("load banner"), 1u);
    // A load starts the count again: the next failure is retried at once.
    ads.banner->onAdLoaded.Raise(ads.banner);
    EXPECT_EQ(adScript->bannerFailures, 0);
    ads.calls.clear();
    ads.banner->onAdFailedToLoad.Raise("No fill");
    EXPECT_EQ(ads.Count("load banner"), 1u);
    // A closed banner is replaced at once, and a pending retry is dropped with the request it replaces.
    ads.banner->onAdFailedToLoad.Raise("No fill");
    ASSERT_GT(adScript->bannerRetrySeconds, 0);
    ads.calls.clear();
    ads.banner->onAdClosed.Raise(ads.banner);
    EXPECT_EQ(ads.Count("load banner"), 1u);
    Seconds(2);
    EXPECT_EQ(ads.Count("load banner"), 1u);
}

TEST_F(AdWorld, ADroppedRewardedVideoReachesNoHandler)
{
    OpenWithAds("pairs", 1);
    testworld::FakeRewarded* old = ads.rewarded;
    adScript->LoadRewardedAd();
    ASSERT_NE(ads.rewarded, old);
    EXPECT_EQ(ads.Count("load rewarded"), 2u);
    log.clear();
    old->onUserEarnedReward.Raise(platform::AdReward { 10, "coins" }); // Still alive until the next frame.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(NewGameManager::Instance->isRewardEarned);
    Frame(); // Freed now, with nothing raised on it.
    ads.rewarded->onAdLoaded.Raise(ads.rewarded);
    EXPECT_TRUE(Logged("HandleRewardedAdLoaded event received"));
}

TEST_F(AdWorld, RewardReachesOnlyALivePlayScreenWhichTurnsItIntoAHintOnItsNextFrame)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    ads.rewarded->onUserEarnedReward.Raise(platform::AdReward { 10, "coins" });
    EXPECT_TRUE(m.isRewardEarned);
    Frame();
    EXPECT_FALSE(m.isRewardEarned);

    // The screen is left: a later reward is dropped with its line, and touches nothing.
    engine.Load("NoSuchScreen");
    Frame();
    ASSERT_EQ(NewGameManager::Instance, nullptr);
    log.clear();
    ads.rewarded->onUserEarnedReward.Raise(platform::AdReward { 10, "coins" });
    EXPECT_TRUE(Logged("HandleRewardedAdRewarded event received for 10 coins"));
    // Closing an interstitial with no play screen hides nothing and only restarts the counter.
    ads.interstitial->onAdClosed.Raise(ads.interstitial);
    EXPECT_EQ(adScript->LevelsPlayedSinceAd(), 0);
}

TEST_F(AdWorld, EventsFromAnotherThreadAreHandledOnTheMainThreadAtTheNextFrame)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    log.clear();
    std::thread sdk([this] {
        ads.banner->onAdLoaded.Raise(ads.banner);
        ads.rewarded->onUserEarnedReward.Raise(platform::AdReward { 10, "coins" });
    });
    sdk.join();
    EXPECT_FALSE(Logged("HandleAdLoaded event received"));
    EXPECT_FALSE(m.isRewardEarned);
    Frame(); // Step 2 delivers them, before the play screen's frame update spends the reward.
    EXPECT_TRUE(Logged("HandleAdLoaded event received"));
    EXPECT_TRUE(Logged("HandleRewardedAdRewarded event received for 10 coins"));
    EXPECT_FALSE(m.isRewardEarned);

    // With the play screen gone, a reward from another thread is logged and dropped.
    engine.Load("NoSuchScreen");
    Frame();
    ASSERT_EQ(NewGameManager::Instance, nullptr);
    log.clear();
    std::thread late([this] { ads.rewarded->onUserEarnedReward.Raise(platform::AdReward { 10, "coins" }); });
    late.join();
    Frame();
    EXPECT_TRUE(Logged("HandleRewardedAdRewarded event received for 10 coins"));
}
