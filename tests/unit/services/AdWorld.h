// AdWorld.h — the play screen in-process with the ad controller over a scripted ad service, whose
// objects the tests drive by raising their events directly.
#pragma once

#include "../play/PlayWorld.h"
#include "platform/AdService.h"
#include "services/AdScript.h"
#include "services/ScoreTracker.h"

#include <memory>
#include <string>
#include <vector>

namespace adtest {

class FakeAds;

// Every object tells the service what is done with it, and forgets itself there when it ends.
class FakeBanner final : public platform::BannerView {
public:
    explicit FakeBanner(FakeAds& ads)
        : ads(ads)
    {
    }
    ~FakeBanner() override;
    void LoadAd(const platform::AdRequest&) override;
    void Show() override { }
    void Hide() override { }
    void Destroy() override;
    FakeAds& ads;
};

class FakeInterstitial final : public platform::InterstitialAd {
public:
    explicit FakeInterstitial(FakeAds& ads)
        : ads(ads)
    {
    }
    ~FakeInterstitial() override;
    void LoadAd(const platform::AdRequest&) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;
    void Destroy() override;
    FakeAds& ads;
    bool loaded = false;
};

class FakeRewarded final : public platform::RewardedAd {
public:
    explicit FakeRewarded(FakeAds& ads)
        : ads(ads)
    {
    }
    ~FakeRewarded() override;
    void LoadAd(const platform::AdRequest&) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;
    FakeAds& ads;
    bool loaded = false;
};

// Records calls as the journal spells them ("create banner UNIT", "load banner", "destroy banner", ...)
// and keeps the newest live object of each format.
class FakeAds final : public platform::AdService {
public:
    void Initialise(std::function<void()>) override { calls.push_back("initialise"); }
    void InitialiseMediation() override { calls.push_back("initialise mediation"); }
    std::unique_ptr<platform::BannerView> CreateBanner(
        std::string_view unitId, platform::AdSize, platform::AdPosition position) override
    {
        calls.push_back("create banner " + std::string(unitId)
            + (position == platform::AdPosition::Bottom ? " bottom" : " top"));
        auto b = std::make_unique<FakeBanner>(*this);
        banner = b.get();
        return b;
    }
    std::unique_ptr<platform::InterstitialAd> CreateInterstitial(std::string_view unitId) override
    {
        calls.push_back("create interstitial " + std::string(unitId));
        auto i = std::make_unique<FakeInterstitial>(*this);
        interstitial = i.get();
        return i;
    }
    std::unique_ptr<platform::RewardedAd> CreateRewarded(std::string_view unitId) override
    {
        calls.push_back("create rewarded " + std::string(unitId));
        auto r = std::make_unique<FakeRewarded>(*this);
        rewarded = r.get();
        return r;
    }
    std::size_t Count(const std::string& call) const
    {
        std::size_t n = 0;
        for (auto& c : calls)
            n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    FakeBanner* banner = nullptr;
    FakeInterstitial* interstitial = nullptr;
    FakeRewarded* rewarded = nullptr;
};

inline FakeBanner::~FakeBanner()
{
    if (ads.banner == this)
        ads.banner = nullptr;
}
inline void FakeBanner::LoadAd(const platform::AdRequest&) { ads.calls.push_back("load banner"); }
inline void FakeBanner::Destroy() { ads.calls.push_back("destroy banner"); }
inline FakeInterstitial::~FakeInterstitial()
{
    if (ads.interstitial == this)
        ads.interstitial = nullptr;
}
inline void FakeInterstitial::LoadAd(const platform::AdRequest&) { ads.calls.push_back("load interstitial"); }
inline void FakeInterstitial::Show() { ads.calls.push_back("show interstitial"); }
inline void FakeInterstitial::Destroy() { ads.calls.push_back("destroy interstitial"); }
inline FakeRewarded::~FakeRewarded()
{
    if (ads.rewarded == this)
        ads.rewarded = nullptr;
}
inline void FakeRewarded::LoadAd(const platform::AdRequest&) { ads.calls.push_back("load rewarded"); }
inline void FakeRewarded::Show() { ads.calls.push_back("show rewarded"); }

// Writes down the links opened.
class LinkSystem final : public platform::System {
public:
    void OpenUrl(std::string_view url) override { links.emplace_back(url); }
    void Quit() override { }
    bool HasEnded() const override { return false; }
    void SetRunInBackground(bool run) override { background = run; }
    bool RunsInBackground() const override { return background; }
    std::vector<std::string> links;
    bool background = true;
};

class AdWorld : public playtest::PlayWorld {
protected:
    void SetUp() override
    {
        PlayWorld::SetUp();
        AdScript::Instance = nullptr;
        ScoreTracker::Instance = nullptr;
        settings.banner = { "sim-banner-test-1", "sim-banner-prod-1" };
        settings.interstitial = { "sim-interstitial-test-1", "sim-interstitial-prod-1" };
        settings.rewarded = { "sim-rewarded-test-1", "sim-rewarded-prod-1" };
        settings.storePageLink = "https://store.letterloom.example/apps/letterloom";
        services.ads = &ads;
        services.network = &network;
        services.prefs = &prefs;
        services.settings = &settings;
        services.screens = &engine;
        platform::Install(services);
    }
    void TearDown() override
    {
        PlayWorld::TearDown();
        AdScript::Instance = nullptr;
        ScoreTracker::Instance = nullptr;
    }

    // Opens GamePlay on `level` of the fixture list with the ad controller created first, as at launch,
    // on a reachable network (its start-up requests are made at once).
    NewGameManager& OpenWithAds(const std::string& list, int level)
    {
        network.Override(platform::Reachability::ViaLocalAreaNetwork);
        adScript = Launch();
        NewGameManager& m = Open(list, level);
        services.system = &links;
        platform::Install(services);
        return m;
    }
    // A controller as the launch makes it: added to the engine unless it removed itself (then null).
    AdScript* Launch()
    {
        auto script = std::make_unique<AdScript>(&settings);
        if (!script->Awake())
            return nullptr;
        return static_cast<AdScript*>(engine.AddAppObject(std::move(script)));
    }
    // Wins a level of the "pairs" list (one two-letter answer laid out reversed) and waits for the
    // well-done panel.
    void WinPairsLevel(NewGameManager& m)
    {
        NewLetterSlot* q1 = Row(m.questionContent)[1];
        NewLetterSlot* q0 = Row(m.questionContent)[0];
        auto answers = Row(m.answerContent);
        m.OnQuestionBlockTapped(*q1);
        m.OnAnswerBlockTapped(*answers[0]);
        m.OnQuestionBlockTapped(*q0);
        m.OnAnswerBlockTapped(*answers[1]);
        Seconds(1.2);
        ASSERT_TRUE(m.isWellDonePanelActive);
    }

    FakeAds ads;
    LinkSystem links;
    AdScript* adScript = nullptr;
};

} // namespace adtest
