// AdService.h — the advertising service: banner, interstitial and rewarded-video objects and their events.
#pragma once

#include "game/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class DumpWriter;

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format); // "banner", "interstitial", "rewarded"

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

// A banner's size in density-independent pixels; Standard() is the service's ordinary banner.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Standard() { return { 320, 50 }; }
};

// A load request. The game always sends one with every option at its default.
struct AdRequest { };

// What a rewarded video pays once it has been watched to its end.
struct AdReward {
    double amount = 0;
    std::string type;
};

// Every event of every ad object reaches the game on the main thread through PostToMainThread, at frame
// step 2 of a later frame; none is ever raised inside the call that caused it. An ad object that has
// been destroyed (or whose owning pointer is gone) raises nothing more.
//
// Events carry one argument: the sender for plain notifications, the message for failures, the reward
// for a paid video.

// A banner: once loaded it is displayed at its position until hidden or destroyed.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The banner leaves the screen and raises nothing more; only the handle is left.
    virtual void Destroy() = 0;

    ui::Event<BannerView*> onAdLoaded;
    ui::Event<const std::string&> onAdFailedToLoad;
    ui::Event<BannerView*> onAdOpening;
    ui::Event<BannerView*> onAdClosed;
    ui::Event<BannerView*> onAdLeavingApplication;
};

// A full-screen advertisement shown between levels. One load serves one show.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // True once a load has succeeded and until the ad has been shown.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    ui::Event<InterstitialAd*> onAdLoaded;
    ui::Event<const std::string&> onAdFailedToLoad;
    ui::Event<InterstitialAd*> onAdOpening;
    ui::Event<const std::string&> onAdFailedToShow;
    ui::Event<InterstitialAd*> onAdClosed;
    ui::Event<InterstitialAd*> onAdLeavingApplication;
};

// A full-screen video that pays a reward when watched to its end. One load serves one show.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    ui::Event<RewardedAd*> onAdLoaded;
    ui::Event<const std::string&> onAdFailedToLoad;
    ui::Event<RewardedAd*> onAdOpening;
    ui::Event<const std::string&> onAdFailedToShow;
    ui::Event<const AdReward&> onUserEarnedReward;
    ui::Event<RewardedAd*> onAdClosed;
};

// The service. The objects it makes belong to the caller; dropping one ends it quietly (no event, and
// nothing is recorded as a destroy call).
class AdService {
public:
    virtual ~AdService() = default;
    // Starts the service; `onComplete` runs on the main thread once it is ready. Loads need not wait.
    virtual void Initialise(std::function<void()> onComplete) = 0;
    // Starts the mediation layer that chooses between networks; it needs nothing else.
    virtual void InitialiseMediation() = 0;

    virtual std::unique_ptr<BannerView> CreateBanner(
        std::string_view unitId, AdSize size, AdPosition position)
        = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(std::string_view unitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewarded(std::string_view unitId) = 0;

    // For the driver's dump: writes "banner", "interstitial", "rewarded" (none, loading, loaded, failed,
    // showing) and "showing" into the object being written (the ad controller's section).
    virtual void DumpStates(DumpWriter& /*out*/) const { }
};

} // namespace platform
