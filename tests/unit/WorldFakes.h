// WorldFakes.h — the recorded services the test world installs: sounds, links, resources and ad objects.
#pragma once

#include "game/core/AdService.h"
#include "game/core/Audio.h"
#include "game/core/FileResourceStore.h"
#include "game/core/ResourceStore.h"
#include "game/core/System.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testworld {

// Sounds as the driver's journal reads them ("music MainMenu", "play buttonClick", "stop").
class RecordedAudio final : public platform::Audio, public platform::AudioSource {
public:
    platform::AudioSource& ScreenSource() override { return *this; }
    void OnScreenLoaded(std::string_view name) override { screen = std::string(name); }
    void SetMusic(std::string_view clip) override { music = std::string(clip); }
    void Play() override
    {
        playing = true;
        sounds.push_back("music " + screen);
    }
    void Stop() override
    {
        playing = false;
        sounds.push_back("stop");
    }
    bool IsPlaying() const override { return playing; }
    void PlayOneShot(std::string_view clip) override { sounds.push_back("play " + std::string(clip)); }
    std::vector<std::string> sounds;
    std::string screen, music;
    bool playing = false;
};

// Writes down the links opened and whether the game asked to end; the process itself never ends.
class RecordedSystem final : public platform::System {
public:
    void OpenUrl(std::string_view url) override { links.emplace_back(url); }
    void Quit() override { ended = true; }
    bool HasEnded() const override { return ended; }
    void SetRunInBackground(bool run) override { background = run; }
    bool RunsInBackground() const override { return background; }
    std::vector<std::string> links;
    bool ended = false;
    bool background = false;
};

// Texts a test sets (`texts`) come first; then the folders, when a screen is opened over files. With no
// folders a path the test did not set is missing, as in a build with nothing packaged.
class TestResources final : public platform::ResourceStore {
public:
    void UseFolders(std::vector<std::filesystem::path> roots)
    {
        files = std::make_unique<platform::FileResourceStore>(std::move(roots));
    }
    std::optional<std::string_view> GetText(std::string_view path) override
    {
        if (auto it = texts.find(std::string(path)); it != texts.end())
            return std::string_view(it->second);
        return files ? files->GetText(path) : std::nullopt;
    }
    std::optional<std::string> Locate(std::string_view path) override
    {
        return files ? files->Locate(path) : std::nullopt;
    }
    std::vector<std::string> List(std::string_view folder) override
    {
        return files ? files->List(folder) : std::vector<std::string> {};
    }
    std::map<std::string, std::string> texts;

private:
    std::unique_ptr<platform::FileResourceStore> files;
};

class FakeAds;

// Every ad object tells the service what is done with it, and forgets itself there when it ends.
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

// A scripted ad service: records calls as the journal spells them ("create banner UNIT bottom", "load
// banner", "destroy banner", ...) and keeps the newest live object of each format, whose events the tests
// raise directly.
class FakeAds final : public platform::AdService {
public:
    void Initialise(std::function<void()>) override { calls.push_back("initialise"); }
    void InitialiseMediation() override { calls.push_back("initialise mediation"); }
    std::unique_ptr<platform::BannerView> CreateBanner(
        std::string_view unitId, platform::AdSize, platform::AdPosition position) override;
    std::unique_ptr<platform::InterstitialAd> CreateInterstitial(std::string_view unitId) override;
    std::unique_ptr<platform::RewardedAd> CreateRewarded(std::string_view unitId) override;
    std::size_t Count(const std::string& call) const;

    std::vector<std::string> calls;
    FakeBanner* banner = nullptr;
    FakeInterstitial* interstitial = nullptr;
    FakeRewarded* rewarded = nullptr;
};

} // namespace testworld
