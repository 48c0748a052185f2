// SimulatedAdNetwork.h — the ad service on this machine: timed loads with a fill rate, house ads on screen.
#pragma once

#include "game/core/AdService.h"
#include "game/core/Behaviour.h"
#include "game/core/Random.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Node;
}

namespace platform {

class DumpWriter;

enum class AdState { None, Loading, Loaded, Failed, Showing };
const char* AdStateName(AdState state); // "none", "loading", "loaded", "failed", "showing"

// Behaves like a remote ad network seen from the game:
// - a load completes after the latency in unscaled seconds (ads do not pause with the game), fills with
//   the fill rate, and fails with a message when the network is not reachable at that moment;
// - a shown interstitial or rewarded video covers the screen with a house advertisement for one of the
//   maker's games, built as nodes under the overlay root, with a countdown and `adCloseButton`;
// - a rewarded video watched to its end pays RewardAmount "coins"; closing it earlier pays nothing;
// - every event is posted to the main thread, and every call and delivered event is journalled.
// Its frame update drives the latency and the countdowns; the backend adds it as an application-wide
// object and hands it out as the AdService.
class SimulatedAdNetwork final : public AdService, public AppObject {
public:
    SimulatedAdNetwork();
    ~SimulatedAdNetwork() override;

    // AdService
    void Initialise(std::function<void()> onComplete) override;
    void InitialiseMediation() override;
    std::unique_ptr<BannerView> CreateBanner(
        std::string_view unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(std::string_view unitId) override;
    std::unique_ptr<RewardedAd> CreateRewarded(std::string_view unitId) override;

    // AppObject
    std::string_view TypeName() const override { return "SimulatedAdNetwork"; }
    void Start() override;
    void Update() override;
    double NextWake() const override; // The earliest load to complete.

    // Driver controls (they win over the settings' adSimulation values).
    // Fill on or off for every format (no format given) or for one.
    void SetFill(bool on, std::optional<AdFormat> format = std::nullopt);
    void SetLatency(double seconds);
    // The next Show of an interstitial or rewarded video fails (failed-to-show event).
    void FailNextShow();
    // The showing rewarded video plays to its end and pays; false when no rewarded video is showing.
    bool Finish();
    // Closes the showing ad (as its close control does, at any time); false when none is showing.
    bool Close();

    // For the dump: the state of the newest live object of each format, and the full-screen ad up.
    AdState State(AdFormat format) const;
    std::optional<AdFormat> Showing() const;
    // Writes "banner", "interstitial", "rewarded" and "showing" into the object being written.
    void DumpStates(DumpWriter& out) const override;

    // Unscaled seconds: a rewarded video's length, and how long an interstitial stays before it may close.
    static constexpr double RewardedSeconds = 5;
    static constexpr double InterstitialCloseSeconds = 3;
    static constexpr double RewardAmount = 10;
    static constexpr const char* RewardType = "coins";

    // Failure messages the events carry.
    static constexpr const char* NoFillMessage = "No fill: the network has no ad for this request";
    static constexpr const char* NoNetworkMessage = "Network error: the internet is not reachable";
    static constexpr const char* NoUnitMessage = "Invalid request: the ad unit id is empty";
    static constexpr const char* NotReadyMessage = "The ad is not ready to be shown";
    static constexpr const char* BusyMessage = "Another ad is already showing";
    static constexpr const char* ShowFailedMessage = "The ad could not be shown";

private:
    class Ad;
    class Banner;
    class Interstitial;
    class Rewarded;
    struct Delivery;

    // Calls from the ad objects.
    void Register(Ad& ad);
    void Unregister(Ad& ad);
    void Load(Ad& ad);
    void ShowFullScreen(Ad& ad);
    void DestroyAd(Ad& ad);
    void BannerVisibilityChanged();

    void Tick();
    void CompleteLoad(Ad& ad);
    void Post(const Ad& ad, Delivery delivery);
    Ad* FindAd(std::uint64_t id) const;
    bool Fills(AdFormat format);
    bool ShowFails();
    double Latency() const;
    void Record(std::string call);
    bool Busy() const;
    void KeepFramesRunning();
    TimedRoutine WaitWhileBusy();

    // The house advertisement on screen.
    void BuildHouseAd(Ad& ad);
    void UpdateHouseAd(Ad& ad);
    void PayReward(Ad& ad);
    void CloseShowing();
    void RemoveNode(ui::Node*& node);
    ui::Node* OverlayRoot() const;

    std::vector<Ad*> live;
    std::uint64_t nextId = 1;
    std::uint64_t newest[3] {};
    std::uint64_t showingId = 0;
    double shownAt = 0;
    bool rewardPaid = false;
    std::optional<bool> fillOverride[3];
    std::optional<double> latencyOverride;
    bool failNextShow = false;
    RandomGenerator random;
    RoutineId awakeRoutine = 0;

    ui::Node* fullScreen = nullptr; // adFullScreen
    ui::Node* countdown = nullptr; // adCountdown
    ui::Node* closeButton = nullptr; // adCloseButton
    ui::Node* banner = nullptr; // adBanner
    std::string houseLink;

    // Posted deliveries hold a weak reference to this, so work still queued after the network has gone
    // does nothing.
    std::shared_ptr<char> lifeToken = std::make_shared<char>();
};

} // namespace platform
