// SimulatedAdNetworkTest.cpp — loads after the latency, failures with messages, house ads and rewards.
#include "backends/standins/SimulatedAdNetwork.h"

#include "../CaseNames.h"
#include "../TestWorld.h"
#include "game/core/DumpWriter.h"

#include <algorithm>

using namespace platform;
using testworld::StandInWorld;

namespace {

// Fixture with a simulated network and the counters that ShownRewarded fills. The helpers read the
// shared journal, where calls on ads and the events delivered to them appear as lines of text.
class AdNetwork : public StandInWorld {
protected:
    bool Called(std::string_view call) const
    {
        auto& calls = TheJournal().adCalls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::size_t CountCalls(std::string_view call) const
    {
        auto& calls = TheJournal().adCalls;
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
    // A rewarded video loaded and shown, with its events counted.
    std::unique_ptr<RewardedAd> ShownRewarded()
    {
        auto ad = adNetwork.CreateRewarded("sim-rewarded-prod-1");
        ad->onUserEarnedReward.Subscribe([this](const AdReward& r) { rewards.push_back(r); });
        ad->onAdClosed.Subscribe([this](RewardedAd*) { ++closed; });
        ad->LoadAd({});
        // A frame is 1/60 s, so 30 frames cover the 0.5 s latency and the 31st delivers the loaded
        // event.
        Frames(31, adNetwork);
        EXPECT_TRUE(ad->IsLoaded());
        ad->Show();
        Frames(1, adNetwork);
        return ad;
    }

    SimulatedAdNetwork adNetwork;
    std::vector<AdReward> rewards;
    int closed = 0;
};

} // namespace

TEST_F(AdNetwork, LoadCompletesAfterTheLatencyAndIsDeliveredNextFrame)
{
    auto ad = adNetwork.CreateInterstitial("sim-interstitial-prod-1");
    int loaded = 0;
    ad->onAdLoaded.Subscribe([&](InterstitialAd*) { ++loaded; });
    ad->LoadAd({});
    // Posted work is run without moving the clock, which shows that LoadAd has not queued the
    // event early.
    RunPostedWork();
    EXPECT_EQ(loaded, 0); // Never inside the call.
    EXPECT_EQ(adNetwork.State(AdFormat::Interstitial), AdState::Loading);

    // An idle desktop loop sleeps until the load completes, with no frame before.
    EXPECT_NEAR(adNetwork.NextWake(), GameTime::UnscaledTime() + 0.5, 1e-9);
    Frames(29, adNetwork); // 0.483 s: still waiting for the 0.5 s latency.
    EXPECT_FALSE(ad->IsLoaded());
    Frames(1, adNetwork); // 0.5 s: complete; the event waits for the next frame's delivery.
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_LT(adNetwork.NextWake(), 0); // Nothing more to wake for.
    EXPECT_EQ(loaded, 0);
    Frames(1, adNetwork);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(adNetwork.State(AdFormat::Interstitial), AdState::Loaded);
    // The whole list is compared, so an extra or repeated event fails the test too.
    EXPECT_EQ(TheJournal().adCalls,
        (std::vector<std::string> { "create interstitial sim-interstitial-prod-1", "load interstitial",
            "event interstitial loaded" }));
}

TEST_F(AdNetwork, LatencyIsUnscaledTime)
{
    GameTime::SetTimeScale(0); // The game is paused; the network is not.
    auto ad = adNetwork.CreateRewarded("sim-rewarded-prod-1");
    ad->LoadAd({});
    // Scaled time stands still here, so the load can complete only by counting unscaled time.
    // Thirty frames are enough because IsLoaded turns true one frame before the event arrives.
    Frames(30, adNetwork);
    EXPECT_TRUE(ad->IsLoaded());
}

// One way for a banner load to fail. When fillOnlyOther is set, the fill column is not read.
struct FailCase {
    const char* what;
    bool fill;
    bool fillOnlyOther; // Fill off for this format only; the others still fill.
    Reachability net;
    const char* message;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.what; }

// AdNetwork is already a gtest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class AdLoadFailure : public AdNetwork, public ::testing::WithParamInterface<FailCase> { };

TEST_P(AdLoadFailure, FailsWithItsMessage)
{
    const FailCase& c = GetParam();
    // Fill can be switched for one format or, without a format, for all of them. Both forms have
    // to lead to the same message for the banner.
    if (c.fillOnlyOther)
        adNetwork.SetFill(false, AdFormat::Banner);
    else
        adNetwork.SetFill(c.fill);
    // Overridden before the loads begin, so that both ads meet the same network state.
    network.Override(c.net);
    auto banner = adNetwork.CreateBanner("sim-banner-prod-1", AdSize::Standard(), AdPosition::Bottom);
    auto rewarded = adNetwork.CreateRewarded("sim-rewarded-prod-1");
    std::vector<std::string> messages;
    banner->onAdFailedToLoad.Subscribe([&](const std::string& m) { messages.push_back(m); });
    banner->LoadAd({});
    rewarded->LoadAd({});
    Frames(31, adNetwork);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0], c.message);
    EXPECT_EQ(adNetwork.State(AdFormat::Banner), AdState::Failed);
    EXPECT_TRUE(Called("event banner failed " + std::string(c.message)));
    // The rewarded ad is the control. It loads when only the banner is unfilled, and must fail
    // along with the banner when fill is off for all formats or the network is unreachable.
    EXPECT_EQ(rewarded->IsLoaded(), c.fillOnlyOther) << c.what;
    EXPECT_FALSE(Shown("adBanner"));
}

INSTANTIATE_TEST_SUITE_P(Table, AdLoadFailure,
    ::testing::Values(
        //       what              fill   onlyOther net                                  message
        FailCase {
            "no fill", false, false, Reachability::ViaLocalAreaNetwork, SimulatedAdNetwork::NoFillMessage },
        FailCase {
            "banner unfilled", true, true, Reachability::ViaCarrierData, SimulatedAdNetwork::NoFillMessage },
        FailCase {
            "offline", true, false, Reachability::NotReachable, SimulatedAdNetwork::NoNetworkMessage }),
    testsupport::PrintedName());

TEST_F(AdNetwork, FillRateFromSettingsAndDriverOverride)
{
    // A rate of 0 means that no load is filled, so the failure does not depend on chance.
    settings.adSimulation.fillRate = 0;
    auto ad = adNetwork.CreateInterstitial("sim-interstitial-prod-1");
    ad->LoadAd({});
    Frames(31, adNetwork);
    EXPECT_EQ(adNetwork.State(AdFormat::Interstitial), AdState::Failed);
    adNetwork.SetFill(true, AdFormat::Interstitial); // The driver's `ad fill on interstitial` wins.
    // 0.1 s is 6 frames of 1/60 s, which is the number run below. The same ad object is loaded
    // again after its failure.
    adNetwork.SetLatency(0.1);
    ad->LoadAd({});
    Frames(6, adNetwork);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdNetwork, RewardedWatchedToTheEndPaysTenCoinsOnceThenCloses)
{
    auto ad = ShownRewarded();
    EXPECT_EQ(adNetwork.Showing(), AdFormat::Rewarded);
    EXPECT_EQ(adNetwork.State(AdFormat::Rewarded), AdState::Showing);
    EXPECT_TRUE(Shown("adFullScreen"));
    EXPECT_TRUE(Shown("adCloseButton"));
    EXPECT_TRUE(Called("event rewarded opening"));
    DumpWriter dump;
    adNetwork.DumpStates(dump);
    // The word showing appears in two roles: as the state of the rewarded format, and as the last
    // key, which names the format now on screen.
    EXPECT_EQ(dump.Finish(),
        R"({"banner":"none","interstitial":"none","rewarded":"showing","showing":"rewarded"})");

    // ShownRewarded has already run one frame since Show, so 301 have passed by the end: 300 for a
    // five-second video and one to deliver the reward.
    Frames(5 * 60, adNetwork); // The video's length, in unscaled seconds.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].amount, 10);
    EXPECT_EQ(rewards[0].type, "coins");
    // Finish still returns true because the ad stays on screen until it is closed. The frames that
    // follow would deliver a second reward if one had been queued.
    EXPECT_TRUE(adNetwork.Finish()); // Already at its end: nothing more is paid.
    Frames(60, adNetwork);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(Overlay("adCountdown")->label->text, "Reward earned");

    RaiseTap(Overlay("adCloseButton"));
    Frames(1, adNetwork);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(adNetwork.Showing(), std::nullopt);
    EXPECT_EQ(Overlay("adFullScreen"), nullptr);
    EXPECT_FALSE(ad->IsLoaded()); // One load serves one show.
    EXPECT_EQ(CountCalls("event rewarded earned 10 coins"), 1u);
    auto& calls = TheJournal().adCalls;
    auto earned = std::find(calls.begin(), calls.end(), "event rewarded earned 10 coins");
    // A distance of 1 means that the closed event comes directly after the reward. If the reward
    // were missing, both searches would stop at the end and give 0.
    EXPECT_EQ(std::find(earned, calls.end(), "event rewarded closed") - earned, 1);
}

TEST_F(AdNetwork, DriverFinishPaysAndClosingEarlyPaysNothing)
{
    auto first = ShownRewarded();
    // Jumps to the end of the video, so the reward arrives after a single frame and not after five
    // seconds.
    EXPECT_TRUE(adNetwork.Finish());
    Frames(1, adNetwork);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(adNetwork.Close());

    auto second = ShownRewarded();
    // Together with the frame inside ShownRewarded this is 241 frames, about 4.02 s of the 5 s
    // video.
    Frames(4 * 60, adNetwork); // One second short of the end.
    EXPECT_TRUE(adNetwork.Close());
    // Carries the clock past the point where the video would have ended. A timer that outlived the
    // close would pay now, but the count must stay at the one reward from the first ad.
    Frames(2 * 60, adNetwork);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(adNetwork.Close()); // Nothing is showing any more.
    EXPECT_FALSE(adNetwork.Finish());
}

TEST_F(AdNetwork, InterstitialClosesOnlyAfterItsDelay)
{
    auto ad = adNetwork.CreateInterstitial("sim-interstitial-prod-1");
    int closedCount = 0;
    ad->onAdClosed.Subscribe([&](InterstitialAd*) { ++closedCount; });
    ad->LoadAd({});
    Frames(31, adNetwork);
    ad->Show();
    Frames(1, adNetwork);
    ui::Node* close = Overlay("adCloseButton");
    ASSERT_NE(close, nullptr);
    // The close button is there from the start but disabled, so the tap that follows must leave
    // the ad showing.
    EXPECT_FALSE(close->button->interactable);
    RaiseTap(close);
    Frames(1, adNetwork);
    EXPECT_EQ(adNetwork.Showing(), AdFormat::Interstitial);

    // With the two frames already run, this makes 182 since Show, just over three seconds, and by
    // then the button must work.
    Frames(3 * 60, adNetwork);
    EXPECT_TRUE(close->button->interactable);
    RaiseTap(close);
    Frames(1, adNetwork);
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(adNetwork.Showing(), std::nullopt);
    EXPECT_FALSE(ad->IsLoaded());

    // The ad object still exists after Destroy, but the network must already report no
    // interstitial.
    ad->Destroy();
    EXPECT_TRUE(Called("destroy interstitial"));
    EXPECT_EQ(adNetwork.State(AdFormat::Interstitial), AdState::None);
}

TEST_F(AdNetwork, FailedShowsReportTheirMessage)
{
    auto ad = adNetwork.CreateRewarded("sim-rewarded-prod-1");
    std::vector<std::string> failures;
    ad->onAdFailedToShow.Subscribe([&](const std::string& m) { failures.push_back(m); });
    // Showing too early fails with its own message and does not stop the same object from loading
    // afterwards.
    ad->Show(); // Not loaded yet.
    ad->LoadAd({});
    Frames(31, adNetwork);
    // Makes the next show fail although the ad is loaded. That failed show uses up the load, as
    // IsLoaded confirms below.
    adNetwork.FailNextShow();
    ad->Show();
    Frames(1, adNetwork);
    EXPECT_EQ(failures,
        (std::vector<std::string> {
            SimulatedAdNetwork::NotReadyMessage, SimulatedAdNetwork::ShowFailedMessage }));
    EXPECT_EQ(adNetwork.Showing(), std::nullopt);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(Overlay("adFullScreen"), nullptr);
    EXPECT_TRUE(Called("event rewarded failed-show " + std::string(SimulatedAdNetwork::ShowFailedMessage)));
}

TEST_F(AdNetwork, InterstitialHearsItsFailedShowAndTheTapThatLeavesTheGame)
{
    auto ad = adNetwork.CreateInterstitial("sim-interstitial-prod-1");
    std::vector<std::string> heard;
    ad->onAdFailedToShow.Subscribe([&](const std::string& m) { heard.push_back("failed-show " + m); });
    ad->onAdOpening.Subscribe([&](InterstitialAd*) { heard.push_back("opening"); });
    ad->onAdLeavingApplication.Subscribe([&](InterstitialAd*) { heard.push_back("leaving"); });
    ad->Show(); // Not loaded yet.
    ad->LoadAd({});
    Frames(31, adNetwork);
    ad->Show();
    Frames(1, adNetwork);
    // The tap goes to the picture, not the close button, so the ad reports leaving and the link is
    // handed to the system.
    RaiseTap(Overlay("adPicture")); // The advertisement itself: the player leaves for the store page.
    Frames(1, adNetwork);
    EXPECT_EQ(heard,
        (std::vector<std::string> {
            "failed-show " + std::string(SimulatedAdNetwork::NotReadyMessage), "opening", "leaving" }));
    EXPECT_EQ(system.links, std::vector<std::string> { settings.storePageLink }); // No games list: this game.
}

TEST_F(AdNetwork, HouseAdShowsOneOfTheMakersGamesOrTheGameItself)
{
    auto ad = ShownRewarded();
    EXPECT_EQ(Overlay("adGameName")->label->text, "Letterloom"); // No games list packaged.
    EXPECT_EQ(Overlay("adFullScreen")->image->color.a, 1.0f); // Nothing of the game shows through.
    adNetwork.Close();
    Frames(1, adNetwork);

    // The list is added after the first ad has been shown, so the network must look for it again
    // for later ads. With a single entry the choice of game is certain.
    resources.texts["Games/games.json"]
        = R"({"games": [{"gameIcon": "tiles.png", "gameName": "Tile Tumble", "gameTag": "", "gameUrl": "https://store.example/tiles"}]})";
    auto inter = adNetwork.CreateInterstitial("sim-interstitial-prod-1");
    inter->LoadAd({});
    Frames(31, adNetwork);
    inter->Show();
    // No frame is run after Show: the overlay is built during the call, and only the events wait
    // for the next frame.
    EXPECT_EQ(Overlay("adGameName")->label->text, "Tile Tumble");
    // The icon in the list is a bare file name, and the picture is looked up beside the list in
    // Games.
    EXPECT_EQ(Overlay("adPicture")->image->picture, "Games/tiles.png");
}

TEST_F(AdNetwork, DroppedObjectsHearNothingMore)
{
    auto ad = adNetwork.CreateRewarded("sim-rewarded-prod-1");
    ad->LoadAd({});
    Frames(30, adNetwork); // Loaded; the event is queued.
    ad.reset(); // The game drops its reference before the event arrives.
    Frames(2, adNetwork);
    // The journal notes an event when it is delivered, so an event whose ad has gone must leave no
    // line there either.
    EXPECT_FALSE(Called("event rewarded loaded"));
    EXPECT_EQ(adNetwork.State(AdFormat::Rewarded), AdState::None);

    auto banner = adNetwork.CreateBanner("sim-banner-prod-1", AdSize::Standard(), AdPosition::Bottom);
    int bannerEvents = 0;
    banner->onAdLoaded.Subscribe([&](BannerView*) { ++bannerEvents; });
    banner->LoadAd({});
    Frames(30, adNetwork);
    // Unlike the dropped ad above, this object and its subscription still exist, so Destroy itself
    // has to stop the queued event.
    banner->Destroy(); // Destroyed with its loaded event on the way.
    Frames(2, adNetwork);
    EXPECT_EQ(bannerEvents, 0);
    EXPECT_FALSE(Called("event banner loaded"));

    auto shown = ShownRewarded();
    shown.reset(); // Dropped while on screen: the ad leaves with it.
    Frames(1, adNetwork);
    EXPECT_EQ(adNetwork.Showing(), std::nullopt);
    EXPECT_EQ(Overlay("adFullScreen"), nullptr);
}

TEST_F(AdNetwork, BannerShowsOnceLoadedUntilHidden)
{
    auto banner = adNetwork.CreateBanner("sim-banner-prod-1", AdSize::Standard(), AdPosition::Bottom);
    banner->LoadAd({});
    // The banner appears as soon as the load completes, with no call to Show and one frame before
    // its loaded event would be delivered.
    Frames(30, adNetwork);
    EXPECT_TRUE(Shown("adBanner"));
    EXPECT_FALSE(Overlay("adBanner")->image->raycastTarget); // Never covers a control.
    // Hide, Show and Destroy take effect at once. No frame is run between each call and its check.
    banner->Hide();
    EXPECT_FALSE(Shown("adBanner"));
    banner->Show();
    EXPECT_TRUE(Shown("adBanner"));
    banner->Destroy();
    EXPECT_FALSE(Shown("adBanner"));
    EXPECT_TRUE(Called("destroy banner"));
}
