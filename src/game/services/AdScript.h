// AdScript.h — the game's one ad controller: the banner, the interstitial every fifth level, rewarded videos.
#pragma once

#include "game/core/AdService.h"
#include "game/core/Behaviour.h"
#include "game/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {
struct Settings;
}

// Created once at launch as an application-wide object, so it outlives every screen with its routines.
// It keeps one banner at the bottom of the screen, one interstitial and one rewarded video, counts the
// levels moved on from since the last interstitial, and raises events for the play screen (hide the
// result panels, a reward paid out). It knows no screen: a screen subscribes while it lives, and an
// event raised with no subscriber does nothing.
//
// Every ad event is handled on the main thread: an event that arrives on another thread is posted to
// the main thread and handled at the next frame, so the handlers may touch panels and preferences.
class AdScript final : public platform::AppObject {
public:
    // Takes the six unit identifiers from the settings (empty when there are none).
    explicit AdScript(const platform::Settings* settings);
    ~AdScript() override;

    std::string_view TypeName() const override { return "AdScript"; }
    // The creation step. Returns false, and does nothing else, when a live controller exists already:
    // the caller then drops this one, and Instance stays the first.
    bool Awake();
    void Start() override;
    void Update() override;
    void Dump(platform::DumpWriter& out) const override;

    static inline AdScript* Instance = nullptr; // The one live controller, or null.
    // The interstitial turn comes every this many levels. Part of the play-state record, which names it
    // NewGameManager::LevelCountBetweenAd and resets it with the other play statics.
    static inline int LevelCountBetweenAd = 5;

    // Raised on the main thread inside the handler that decides it, after any log line of that handler.
    // The play screen subscribes from its creation step until it ends.
    // The result panels must go: a level counted below the turn, or an interstitial that closed, failed
    // to show or could not be shown.
    ui::Event<AdScript*> onHideResultPanels;
    // A rewarded video paid out.
    ui::Event<const platform::AdReward&> onRewardEarned;

    // Levels moved on from since the last interstitial. Every write is stored under
    // "LevelsPlayedSinceAd" (never read back: each launch starts at 0) and, from LevelCountBetweenAd on,
    // is an interstitial turn; below it, onHideResultPanels is raised.
    int LevelsPlayedSinceAd() const { return levelesSinceAd; }
    void LevelsPlayedSinceAd(int value);

    void ShowAd();
    void RequestBanner();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    // The start-up routine: waits for the network, then requests all three formats. Once per launch.
    platform::TimedRoutine CheckInternetConnection();

    // Banner events.
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    // Interstitial events.
    void HandleOnInterstitialAdLoaded();
    void HandleOnInterstitialAdFailedToLoad(const std::string& message);
    void HandleOnInterstitialAdOpened();
    void HandleOnInterstitialAdFailedToShow(const std::string& message);
    void HandleOnInterstitialAdClosed();
    void HandleOnInterstitialAdLeavingApplication();
    // Rewarded-video events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const platform::AdReward& reward);
    void HandleRewardedAdClosed();

    // Seconds before the banner is asked for again after `failures` failed loads in a row: at once after
    // the first, then 1 s doubling to at most 60 s. A loaded banner starts the count again.
    static double BannerRetryDelay(int failures);
    static constexpr double BannerRetryMaxSeconds = 60;

    bool isNetAvailable = false; // The network was reachable at the last frame (or a video just loaded).
    std::unique_ptr<platform::BannerView> bannerView;
    std::unique_ptr<platform::InterstitialAd> interstitial;
    std::unique_ptr<platform::RewardedAd> rewardedAd;
    int levelesSinceAd = 0;
    std::string test_BanneradUnitId, test_rewardAdUnitId, test_InterstitialAdUnitId; // Held, never requested.
    std::string productionBannerUnitId, productionRewardAdUnitId, productionInterstitialUnitId;

    int bannerFailures = 0; // Failed banner loads in a row.
    double bannerRetrySeconds = 0; // The wait of the pending banner retry; 0 when none is pending.

private:
    platform::TimedRoutine RetryBanner(double seconds);
    void HideResultPanels();
    // An ad object replaced inside one of its own events must outlive that event: it is ended at once
    // (destroyed, or cut off from its handlers) and freed at the next frame update.
    void Retire(std::unique_ptr<platform::BannerView> ad);
    void Retire(std::unique_ptr<platform::InterstitialAd> ad);
    void Retire(std::unique_ptr<platform::RewardedAd> ad);
    void FreeRetired();
    // Runs `handler` now on the main thread, or posts it there from any other thread.
    void OnMainThread(std::function<void()> handler);

    std::thread::id mainThread = std::this_thread::get_id();
    platform::RoutineId bannerRetry = 0;
    std::vector<std::unique_ptr<platform::BannerView>> retiredBanners;
    std::vector<std::unique_ptr<platform::InterstitialAd>> retiredInterstitials;
    std::vector<std::unique_ptr<platform::RewardedAd>> retiredRewarded;
    // Work posted from another thread holds a weak reference, so it does nothing once this is gone.
    std::shared_ptr<char> lifeToken = std::make_shared<char>();
};
