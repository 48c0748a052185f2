// ServiceEventsTest.cpp — the ad controller and the score tracker raise their events with or without a
// play screen listening, after their own log lines, and the play screen stops listening when it ends.
#include "../TestWorld.h"
#include "game/core/Log.h"

#include <string>
#include <vector>

using testworld::AdWorld;

namespace {

// Collects log lines for a test with no world around it.
struct LogLines {
    LogLines()
        : sink(platform::Log::AddSink([this](std::string_view l) { lines.emplace_back(l); }))
    {
    }
    ~LogLines() { platform::Log::RemoveSink(sink); }
    std::vector<std::string> lines;
    int sink;
};

} // namespace

TEST(ServiceEvents, RaisedAfterTheHandlersLineAndHarmlessWithNoPlayScreen)
{
    platform::Install({}); // No ad network, no store: services on their own.
    LogLines log;
    AdScript ads(nullptr);
    std::vector<std::string> heard; // Each raise, with the last line logged before it.
    auto last = [&] { return log.lines.empty() ? std::string("none") : log.lines.back(); };
    ads.onHideResultPanels.Subscribe([&](AdScript* from) {
        EXPECT_EQ(from, &ads);
        heard.push_back("hide after " + last());
    });
    ads.onRewardEarned.Subscribe([&](const platform::AdReward& r) {
        heard.push_back("reward " + std::to_string(static_cast<int>(r.amount)) + " after " + last());
    });

    ads.LevelsPlayedSinceAd(1); // Below the turn: the panels go.
    ads.HandleOnInterstitialAdFailedToShow("busy");
    ads.HandleUserEarnedReward(platform::AdReward { 10, "coins" });
    ads.HandleOnInterstitialAdClosed(); // No tracker: the counter stays, the panels go.
    EXPECT_EQ(heard,
        (std::vector<std::string> { "hide after none",
            "hide after HandleInterstitialAdFailedToShow event received with message: busy",
            "reward 10 after HandleRewardedAdRewarded event received for 10 coins",
            "hide after HandleRewardedAdRewarded event received for 10 coins" }));
    EXPECT_EQ(ads.LevelsPlayedSinceAd(), 1);

    ScoreTracker tracker;
    int trackerHides = 0;
    tracker.onHideResultPanels.Subscribe([&](ScoreTracker*) {
        ++trackerHides;
        EXPECT_EQ(last(), "3 PuzzlesPlayedSinceAd ScoreTRacker Interstitial");
    });
    tracker.PuzzlesPlayedSinceAd(3);
    EXPECT_EQ(trackerHides, 1);

    // With nobody listening the handlers only log.
    ads.onHideResultPanels.UnsubscribeAll();
    ads.onRewardEarned.UnsubscribeAll();
    tracker.onHideResultPanels.UnsubscribeAll();
    heard.clear();
    log.lines.clear();
    ads.HandleUserEarnedReward(platform::AdReward { 10, "coins" });
    ads.LevelsPlayedSinceAd(5);
    tracker.PuzzlesPlayedSinceAd(0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(log.lines,
        (std::vector<std::string> { "HandleRewardedAdRewarded event received for 10 coins",
            "0 PuzzlesPlayedSinceAd ScoreTRacker Interstitial" }));
}

TEST_F(AdWorld, ThePlayScreenListensOnlyWhileItLives)
{
    NewGameManager& m = OpenWithAds("pairs", 1);
    EXPECT_EQ(adScript->onHideResultPanels.SubscriberCount(), 1u);
    EXPECT_EQ(adScript->onRewardEarned.SubscriberCount(), 1u);

    // The screen's own tracker hides its panels, after the tracker's line and store write.
    auto* tracker = m.GetNode().GetBehaviour<ScoreTracker>();
    ASSERT_NE(tracker, nullptr);
    m.WellDonePanel->SetActive(true);
    m.isWellDonePanelActive = true;
    tracker->PuzzlesPlayedSinceAd(3);
    EXPECT_EQ(prefs.GetInt("PuzzlesPlayedSinceAd"), 3);
    EXPECT_TRUE(Logged("3 PuzzlesPlayedSinceAd ScoreTRacker Interstitial"));
    EXPECT_FALSE(m.isWellDonePanelActive);
    EXPECT_FALSE(m.WellDonePanel->ActiveSelf());

    // Left: the controller holds no handler of the freed screen (the sanitizer build would catch one
    // being called), and every event still logs its line.
    engine.Load("NoSuchScreen");
    Frame();
    ASSERT_EQ(NewGameManager::Instance, nullptr);
    EXPECT_EQ(adScript->onHideResultPanels.SubscriberCount(), 0u);
    EXPECT_EQ(adScript->onRewardEarned.SubscriberCount(), 0u);
    log.clear();
    ads.interstitial->onAdFailedToShow.Raise("busy");
    ads.rewarded->onUserEarnedReward.Raise(platform::AdReward { 10, "coins" });
    adScript->LevelsPlayedSinceAd(1);
    EXPECT_TRUE(Logged("HandleInterstitialAdFailedToShow event received with message: busy"));
    EXPECT_TRUE(Logged("HandleRewardedAdRewarded event received for 10 coins"));

    // A play screen opened again listens once, as the first did.
    engine.Load("GamePlay");
    Frame();
    ASSERT_NE(NewGameManager::Instance, nullptr);
    EXPECT_EQ(adScript->onHideResultPanels.SubscriberCount(), 1u);
    ads.rewarded->onUserEarnedReward.Raise(platform::AdReward { 10, "coins" });
    EXPECT_TRUE(NewGameManager::Instance->isRewardEarned);
}
