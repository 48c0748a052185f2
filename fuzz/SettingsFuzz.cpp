// SettingsFuzz.cpp — the settings reader over a fuzzed settings document.
#include "FuzzSupport.h"
#include "app/SettingsReader.h"
#include "game/core/WebLink.h"

#include <cmath>

namespace {

constexpr std::string_view kSecret = "QZ7K2M9X4TB8N3R6W1ZQ";

platform::Settings Defaults()
{
    platform::Settings s;
    s.banner = { "sim-banner-test-1", "sim-banner-prod-1" };
    s.analyticsApiKey = std::string(kSecret);
    s.storePageLink = "https://store.letterloom.example/apps/letterloom";
    s.developerPageLink = "https://store.letterloom.example/developers/letterloom-studio";
    return s;
}

// The opener's own check (LinkOpener::IsOpenable is this): a link the settings take is one Rate can open.
bool IsPlainLink(const std::string& link) { return platform::IsWebLink(link); }

bool Same(const platform::Settings& a, const platform::Settings& b)
{
    return a.banner.test == b.banner.test && a.banner.production == b.banner.production
        && a.interstitial.test == b.interstitial.test
        && a.interstitial.production == b.interstitial.production && a.rewarded.test == b.rewarded.test
        && a.rewarded.production == b.rewarded.production && a.analyticsApiKey == b.analyticsApiKey
        && a.storePageLink == b.storePageLink && a.developerPageLink == b.developerPageLink
        && a.adSimulation.latencySeconds == b.adSimulation.latencySeconds
        && a.adSimulation.fillRate == b.adSimulation.fillRate
        && a.adSimulation.failShowRate == b.adSimulation.failShowRate;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CheckLogLines();
    const std::string_view text = fuzz::AsText(data, size);
    std::vector<std::string> lines;
    int sink = platform::Log::AddSink([&lines](std::string_view line) { lines.emplace_back(line); });

    platform::Settings settings = Defaults();
    const bool applied = app::ApplySettings(settings, text, "fuzz.json");
    platform::Log::RemoveSink(sink);

    if (!applied)
        FUZZ_CHECK(Same(settings, Defaults()) && lines.size() == 1);
    // Whatever the document says, the links stay links the opener opens and the simulation stays in range.
    FUZZ_CHECK(IsPlainLink(settings.storePageLink) && IsPlainLink(settings.developerPageLink));
    const auto& sim = settings.adSimulation;
    FUZZ_CHECK(std::isfinite(sim.latencySeconds) && sim.latencySeconds >= 0 && sim.latencySeconds <= 3600);
    FUZZ_CHECK(sim.fillRate >= 0 && sim.fillRate <= 1 && sim.failShowRate >= 0 && sim.failShowRate <= 1);
    // The analytics key is never logged.
    if (text.find(kSecret) == std::string_view::npos)
        for (const auto& line : lines)
            FUZZ_CHECK(line.find(kSecret) == std::string::npos);
    return 0;
}
