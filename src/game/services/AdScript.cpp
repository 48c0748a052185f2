// AdScript.cpp — the ad controller: start-up, the level counter, the three ad formats and their events.
#include "game/services/AdScript.h"

#include "game/content/PrefKeys.h"
#include "game/core/DumpWriter.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"
#include "game/core/Platform.h"
#include "game/core/PreferenceStore.h"
#include "game/core/Settings.h"
#include "game/services/DeviceServices.h"
#include "game/services/ScoreTracker.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The shortest decimal form that reads back as the same double: 10 for 10.0, 2.5 for 2.5.
std::string ShortDecimal(double v)
{
    // 32 characters are enough: the longest shortest form of a double, such as
    // -2.2250738585072014e-308, takes 24. to_chars writes no terminating zero, so the string must
    // be built from the range up to result.ptr.
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

// Messages and reward types come from the ad network: control characters must not break a log line.
std::string Outside(std::string_view text) { return platform::EscapeControl(text); }

} // namespace

AdScript::AdScript(const platform::Settings* settings)
{
    if (!settings)
        return;
    test_BanneradUnitId = settings->banner.test;
    test_rewardAdUnitId = settings->rewarded.test;
    test_InterstitialAdUnitId = settings->interstitial.test;
    productionBannerUnitId = settings->banner.production;
    productionRewardAdUnitId = settings->rewarded.production;
    productionInterstitialUnitId = settings->interstitial.production;
}

AdScript::~AdScript()
{
    // A second controller that Awake turned away must not unregister the live one when it ends.
    // NewGameManager::UnsubscribeFromServices compares its pointer with Instance before touching
    // the events, so a controller that ends while registered has to clear it here.
    if (Instance == this)
        Instance = nullptr;
}

// Returns false for a second controller while another is registered, before it has touched the ad
// service or started a routine. The first one registers itself and returns true.
bool AdScript::Awake()
{
    if (Instance && Instance != this)
        return false;
    isNetAvailable = false;
    // The callback is empty because nothing here waits for initialisation: the first ad requests
    // come from CheckInternetConnection, once the network is reachable.
    if (auto* ads = platform::Current().ads)
        ads->Initialise([] {});
    StartRoutine(CheckInternetConnection());
    // Surviving screen changes comes with being an application-wide object.
    Instance = this;
    if (auto* ads = platform::Current().ads)
        ads->InitialiseMediation();
    return true;
}

void AdScript::Start()
{
    FreeRetired();
    isNetAvailable = services::IsNetReachable();
}

void AdScript::Update()
{
    FreeRetired();
    isNetAvailable = services::IsNetReachable();
}

// Takes over an ad that is being replaced and must not be null. Destroy ends the ad, but the C++
// object lives on until FreeRetired, because this can run inside that ad's own event: a failed
// load calls RequestBanner straight from the banner's handler, and freeing the banner there would
// pull the running callback from under itself.
void AdScript::Retire(std::unique_ptr<platform::BannerView> ad)
{
    ad->Destroy();
    retiredBanners.push_back(std::move(ad));
}

void AdScript::Retire(std::unique_ptr<platform::InterstitialAd> ad)
{
    ad->Destroy();
    retiredInterstitials.push_back(std::move(ad));
}

void AdScript::Retire(std::unique_ptr<platform::RewardedAd> ad)
{
    // Nothing it raises from now on reaches the handlers, as if it were gone already.
    ad->onAdLoaded.UnsubscribeAll();
    // These calls mirror the six subscriptions made in LoadRewardedAd. An event newly subscribed
    // there needs its line here too, or a replaced video could still reach the handlers.
    ad->onAdFailedToLoad.UnsubscribeAll();
    ad->onAdOpening.UnsubscribeAll();
    ad->onAdFailedToShow.UnsubscribeAll();
    ad->onUserEarnedReward.UnsubscribeAll();
    ad->onAdClosed.UnsubscribeAll();
    retiredRewarded.push_back(std::move(ad));
}

void AdScript::HideResultPanels() { onHideResultPanels.Raise(this); }

// Called from Start and Update, outside the ad handlers, so that no ad is freed while its own
// event is still on the stack.
void AdScript::FreeRetired()
{
    retiredBanners.clear();
    retiredInterstitials.clear();
    retiredRewarded.clear();
}

platform::TimedRoutine AdScript::CheckInternetConnection()
{
    // Looks twice a second until the network is reachable, then asks for one ad of each format. If
    // the network is there at the first look, the requests go out without a wait.
    while (!services::IsNetReachable())
        co_await platform::WaitSeconds(0.5);
    isNetAvailable = true;
    RequestBanner();
    LoadRewardedAd();
    LoadInterstitialAd();
    co_await platform::NextFrame();
}

// Records the count and decides what happens to the result panels. Below LevelCountBetweenAd they
// are hidden at once; from that value on ShowAd takes over, and they stay only if an interstitial
// is ready to cover them.
void AdScript::LevelsPlayedSinceAd(int value)
{
    // Stored before ShowAd, since closing the ad calls this method again with 0. Were the ad to
    // close within Show, a later write here would put the old count back over that 0.
    levelesSinceAd = value;
    if (auto* prefs = platform::Current().prefs)
        prefs->SetInt(prefs::LevelsPlayedSinceAd, value);
    if (value >= LevelCountBetweenAd)
        ShowAd();
    else
        HideResultPanels();
}

void AdScript::ShowAd()
{
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show(); // The result panels stay under it until it closes.
        return;
    }
    // The counter stays: the next level change is the next interstitial turn.
    LoadInterstitialAd();
    HideResultPanels();
}

void AdScript::RequestBanner()
{
    // bannerFailures is deliberately left alone in this method: a retry also comes through here,
    // and clearing the count would restart the growing delays at each attempt.
    StopRoutine(bannerRetry); // A fresh request replaces a pending retry.
    bannerRetry = 0;
    bannerRetrySeconds = 0;
    // Moving the pointer out leaves bannerView null, so an early return below means no banner
    // rather than a stale one.
    if (bannerView)
        Retire(std::move(bannerView));
    auto* ads = platform::Current().ads;
    if (!ads)
        return;
    bannerView = ads->CreateBanner(
        productionBannerUnitId, platform::AdSize::Standard(), platform::AdPosition::Bottom);
    if (!bannerView)
        return;
    // The handlers are attached before LoadAd, so an outcome raised during the call is heard as
    // well.
    bannerView->onAdLoaded.Subscribe(
        [this](platform::BannerView*) { OnMainThread([this] { HandleOnAdLoaded(); }); });
    bannerView->onAdFailedToLoad.Subscribe([this](const std::string& message) {
        // The message is captured by value: the handler may run later on the main thread, when the
        // string behind the reference could be gone.
        OnMainThread([this, message] { HandleOnAdFailedToLoad(message); });
    });
    bannerView->onAdOpening.Subscribe(
        [this](platform::BannerView*) { OnMainThread([this] { HandleOnAdOpened(); }); });
    bannerView->onAdClosed.Subscribe(
        [this](platform::BannerView*) { OnMainThread([this] { HandleOnAdClosed(); }); });
    bannerView->onAdLeavingApplication.Subscribe(
        [this](platform::BannerView*) { OnMainThread([this] { HandleOnAdLeavingApplication(); }); });
    bannerView->LoadAd(platform::AdRequest {});
}

void AdScript::LoadInterstitialAd()
{
    if (interstitial)
        Retire(std::move(interstitial));
    auto* ads = platform::Current().ads;
    if (!ads)
        return;
    interstitial = ads->CreateInterstitial(productionInterstitialUnitId);
    if (!interstitial)
        return;
    // The outcome always arrives later as an event, so the handlers may follow the load request.
    interstitial->LoadAd(platform::AdRequest {});
    interstitial->onAdLoaded.Subscribe(
        [this](platform::InterstitialAd*) { OnMainThread([this] { HandleOnInterstitialAdLoaded(); }); });
    interstitial->onAdFailedToLoad.Subscribe([this](const std::string& message) {
        OnMainThread([this, message] { HandleOnInterstitialAdFailedToLoad(message); });
    });
    interstitial->onAdOpening.Subscribe(
        [this](platform::InterstitialAd*) { OnMainThread([this] { HandleOnInterstitialAdOpened(); }); });
    interstitial->onAdClosed.Subscribe(
        [this](platform::InterstitialAd*) { OnMainThread([this] { HandleOnInterstitialAdClosed(); }); });
    interstitial->onAdLeavingApplication.Subscribe([this](platform::InterstitialAd*) {
        OnMainThread([this] { HandleOnInterstitialAdLeavingApplication(); });
    });
    interstitial->onAdFailedToShow.Subscribe([this](const std::string& message) {
        OnMainThread([this, message] { HandleOnInterstitialAdFailedToShow(message); });
    });
}

void AdScript::LoadRewardedAd()
{
    if (rewardedAd)
        Retire(std::move(rewardedAd)); // Dropped, not destroyed: rewarded videos have no destroy call.
    auto* ads = platform::Current().ads;
    if (!ads)
        return;
    rewardedAd = ads->CreateRewarded(productionRewardAdUnitId);
    if (!rewardedAd)
        return;
    rewardedAd->onAdLoaded.Subscribe(
        [this](platform::RewardedAd*) { OnMainThread([this] { HandleRewardedAdLoaded(); }); });
    rewardedAd->onAdFailedToLoad.Subscribe([this](const std::string& message) {
        OnMainThread([this, message] { HandleRewardedAdFailedToLoad(message); });
    });
    rewardedAd->onAdOpening.Subscribe(
        [this](platform::RewardedAd*) { OnMainThread([this] { HandleRewardedAdOpening(); }); });
    rewardedAd->onAdFailedToShow.Subscribe([this](const std::string& message) {
        OnMainThread([this, message] { HandleRewardedAdFailedToShow(message); });
    });
    rewardedAd->onUserEarnedReward.Subscribe([this](const platform::AdReward& reward) {
        OnMainThread([this, reward] { HandleUserEarnedReward(reward); });
    });
    rewardedAd->onAdClosed.Subscribe(
        [this](platform::RewardedAd*) { OnMainThread([this] { HandleRewardedAdClosed(); }); });
    rewardedAd->LoadAd(platform::AdRequest {});
}

// Runs the handler at once when already on the main thread, so its effects fall inside the ad's
// event; from another thread it is queued. Handlers capture a bare this, which is why the queued
// path checks lifeToken first.
void AdScript::OnMainThread(std::function<void()> handler)
{
    if (std::this_thread::get_id() == mainThread) {
        handler();
        return;
    }
    // Held weakly on purpose: a shared copy would keep the token alive, and a handler could then
    // run on a controller that has been destroyed.
    std::weak_ptr<char> life = lifeToken;
    platform::PostToMainThread([life, handler = std::move(handler)] {
        if (!life.expired())
            handler();
    });
}

// Seconds to wait after a number of failures in a row: none after the first, then doubling. Two
// failures give 2^0 = 1, three give 2, four give 4 and seven give 32, each capped at
// BannerRetryMaxSeconds; from eight on the cap itself is used.
double AdScript::BannerRetryDelay(int failures)
{
    if (failures <= 1)
        return 0;
    if (failures >= 8)
        return BannerRetryMaxSeconds;
    return std::min(BannerRetryMaxSeconds, std::ldexp(1.0, failures - 2));
}

platform::TimedRoutine AdScript::RetryBanner(double seconds)
{
    // While this waits, bannerRetry holds its id, so another RequestBanner can cancel it and two
    // requests do not follow each other.
    co_await platform::WaitSeconds(seconds);
    bannerRetry = 0; // This routine is ending: RequestBanner must not stop it.
    RequestBanner();
}

// --- Banner ---------------------------------------------------------------------------------------

void AdScript::HandleOnAdLoaded()
{
    // A loaded banner ends the run of failures, so the next failure is again retried without
    // delay.
    bannerFailures = 0;
    platform::Log::Info("HandleAdLoaded event received");
}

void AdScript::HandleOnAdFailedToLoad(const std::string& message)
{
    platform::Log::Info("HandleFailedToReceiveAd event received with message: " + Outside(message));
    // Offline or with no fill, asking again at once would be a request every frame.
    ++bannerFailures;
    const double delay = BannerRetryDelay(bannerFailures);
    if (delay <= 0) {
        RequestBanner();
        return;
    }
    // Keeps at most one retry waiting. Its delay is remembered for Dump until RequestBanner sets
    // it back to 0.
    StopRoutine(bannerRetry);
    bannerRetrySeconds = delay;
    bannerRetry = StartRoutine(RetryBanner(delay));
}

void AdScript::HandleOnAdOpened() { platform::Log::Info("HandleAdOpened event received"); }

void AdScript::HandleOnAdClosed()
{
    platform::Log::Info("HandleAdClosed event received");
    RequestBanner();
}

void AdScript::HandleOnAdLeavingApplication()
{
    platform::Log::Info("HandleAdLeavingApplication event received");
}

// --- Interstitial ---------------------------------------------------------------------------------

void AdScript::HandleOnInterstitialAdLoaded() { platform::Log::Info("HandleAdLoaded event received"); }

// Unlike the banner, a failed interstitial is not requested again here. ShowAd does that when an
// ad is due and none is loaded.
void AdScript::HandleOnInterstitialAdFailedToLoad(const std::string& message)
{
    platform::Log::Info("HandleFailedToReceiveAd event received with message: " + Outside(message));
}

void AdScript::HandleOnInterstitialAdOpened() { platform::Log::Info("HandleAdOpened event received"); }

void AdScript::HandleOnInterstitialAdFailedToShow(const std::string& message)
{
    // The result panels were kept for an interstitial that will never open or close: hide them now.
    // The counter stays, so the next level change is the next interstitial turn.
    platform::Log::Info("HandleInterstitialAdFailedToShow event received with message: " + Outside(message));
    HideResultPanels();
}

void AdScript::HandleOnInterstitialAdClosed()
{
    // With a tracker present, the reset to 0 also hides the panels when LevelCountBetweenAd is
    // above 0, and the call below then raises the event a second time. Listeners of
    // onHideResultPanels must therefore accept a repeat.
    if (ScoreTracker::Present())
        LevelsPlayedSinceAd(0);
    // Also without a tracker: the panels must not stay over the next board.
    HideResultPanels();
}

void AdScript::HandleOnInterstitialAdLeavingApplication()
{
    platform::Log::Info("HandleAdLeavingApplication event received");
}

// --- Rewarded video -------------------------------------------------------------------------------

void AdScript::HandleRewardedAdLoaded()
{
    // A finished load shows that the network works. The flag holds until the next Update, which
    // sets it from IsNetReachable again.
    isNetAvailable = true;
    platform::Log::Info("HandleRewardedAdLoaded event received");
}

void AdScript::HandleRewardedAdFailedToLoad(const std::string& message)
{
    platform::Log::Info("HandleRewardedAdFailedToLoad event received with message: " + Outside(message));
}

void AdScript::HandleRewardedAdOpening() { platform::Log::Info("HandleRewardedAdOpening event received"); }

void AdScript::HandleRewardedAdFailedToShow(const std::string& message)
{
    platform::Log::Info("HandleRewardedAdFailedToShow event received with message: " + Outside(message));
}

void AdScript::HandleUserEarnedReward(const platform::AdReward& reward)
{
    // The amount and type serve the log line and are passed on; the play screen's listener sets a
    // flag whatever the amount.
    platform::Log::Info("HandleRewardedAdRewarded event received for " + ShortDecimal(reward.amount) + " "
        + Outside(reward.type));
    // A live play screen turns it into a hint letter on its own next frame; with none listening the
    // reward is dropped after its line.
    onRewardEarned.Raise(reward);
}

void AdScript::HandleRewardedAdClosed() { platform::Log::Info("HandleRewardedAdClosed event received"); }

void AdScript::Dump(platform::DumpWriter& out) const
{
    // A controller that is not the registered one writes nothing, so the "ads" key is not
    // repeated.
    if (Instance != this)
        return;
    out.Key("ads");
    out.BeginObject();
    out.Field("LevelsPlayedSinceAd", levelesSinceAd);
    out.Field("isNetAvailable", isNetAvailable);
    out.Field("bannerFailures", bannerFailures);
    out.Field("bannerRetrySeconds", bannerRetrySeconds);
    // Written before EndObject, so the service's own states land inside the "ads" object.
    if (auto* ads = platform::Current().ads)
        ads->DumpStates(out);
    out.EndObject();
}
