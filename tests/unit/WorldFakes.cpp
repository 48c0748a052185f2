// WorldFakes.cpp — the scripted ad service and its objects, which write down what is done with them.
#include "WorldFakes.h"

#include <algorithm>

namespace testworld {

// Creates the scripted ad objects and writes what is done with them into one shared list, in call
// order. Each create call logs itself, hands ownership to the caller and keeps a plain pointer, so
// a test can reach the object while the game owns it. The objects log through a reference back to
// the service, so the service must outlive them.
std::unique_ptr<platform::BannerView> FakeAds::CreateBanner(
    std::string_view unitId, platform::AdSize, platform::AdPosition position)
{
    calls.push_back("create banner " + std::string(unitId)
        + (position == platform::AdPosition::Bottom ? " bottom" : " top"));
    auto b = std::make_unique<FakeBanner>(*this);
    banner = b.get();
    return b;
}

std::unique_ptr<platform::InterstitialAd> FakeAds::CreateInterstitial(std::string_view unitId)
{
    calls.push_back("create interstitial " + std::string(unitId));
    auto i = std::make_unique<FakeInterstitial>(*this);
    interstitial = i.get();
    return i;
}

std::unique_ptr<platform::RewardedAd> FakeAds::CreateRewarded(std::string_view unitId)
{
    calls.push_back("create rewarded " + std::string(unitId));
    auto r = std::make_unique<FakeRewarded>(*this);
    rewarded = r.get();
    return r;
}

std::size_t FakeAds::Count(const std::string& call) const
{
    // Whole entries are compared, so "create banner" does not count "create banner UNIT bottom".
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

FakeBanner::~FakeBanner()
{
    // Only the newest object may clear the pointer: if A is created, then B, the end of A must
    // leave it on B.
    if (ads.banner == this)
        ads.banner = nullptr;
}
void FakeBanner::LoadAd(const platform::AdRequest&) { ads.calls.push_back("load banner"); }
void FakeBanner::Destroy() { ads.calls.push_back("destroy banner"); }

FakeInterstitial::~FakeInterstitial()
{
    if (ads.interstitial == this)
        ads.interstitial = nullptr;
}
void FakeInterstitial::LoadAd(const platform::AdRequest&) { ads.calls.push_back("load interstitial"); }
void FakeInterstitial::Show() { ads.calls.push_back("show interstitial"); }
void FakeInterstitial::Destroy() { ads.calls.push_back("destroy interstitial"); }

FakeRewarded::~FakeRewarded()
{
    if (ads.rewarded == this)
        ads.rewarded = nullptr;
}
void FakeRewarded::LoadAd(const platform::AdRequest&) { ads.calls.push_back("load rewarded"); }
void FakeRewarded::Show() { ads.calls.push_back("show rewarded"); }

} // namespace testworld
