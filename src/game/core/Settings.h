// Settings.h — the game's settings: ad units, analytics key, store links and the ad simulation.
#pragma once

#include <string>

namespace platform {

// Defaults come from assets/settings.json; settings.json in the data directory, then --settings FILE,
// override single keys. The app layer reads them (app/SettingsReader) before anything starts.
struct Settings {
    struct AdUnit {
        std::string test;
        std::string production;
    };
    AdUnit banner;
    AdUnit interstitial;
    AdUnit rewarded;
    // Secret: never written to a log or a file.
    std::string analyticsApiKey;
    std::string storePageLink;
    std::string developerPageLink;
    struct AdSimulation {
        double latencySeconds = 1.0;
        double fillRate = 1.0;
        double failShowRate = 0.0;
    } adSimulation;
};

} // namespace platform
