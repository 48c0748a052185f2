// WebServices.h — the services of the web backend: the stand-ins, with the page's network, tabs and sheet.
#pragma once

#include "game/core/BackendServices.h"

#include <memory>
#include <string>

namespace app {
class Engine;
}

namespace platform {
class HostedAndroid;
class LocalAnalytics;
class SimulatedAdNetwork;
class SystemClock;
}

namespace web {

class WebNetwork;
class WebSystem;

// What the stand-ins do on the desktop, in a page: the simulated ad network and the hosted Android
// runtime run unchanged (added to the engine, which owns them); analytics lines go to the data directory
// and the browser's console; reachability follows navigator.onLine; links open in a new tab; a share
// goes to the browser's share sheet where there is one, else to the game's chooser, whose copy button
// uses the page's clipboard. One per page.
class WebServices {
public:
    WebServices(const platform::ServiceOptions& options, app::Engine& engine);
    ~WebServices();
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;

    // Sets every service but audio.
    void Fill(platform::BackendServices& services) const;

    WebNetwork& Network() { return *network; }
    platform::LocalAnalytics& Analytics() { return *analytics; }
    WebSystem& System() { return *system; }
    platform::SimulatedAdNetwork& Ads() { return *ads; }
    platform::HostedAndroid& Android() { return *android; }

private:
    static void OnBrowserShareFailed();

    std::unique_ptr<platform::SystemClock> clock; // The browser's local time, through the C library.
    std::unique_ptr<WebNetwork> network;
    std::unique_ptr<platform::LocalAnalytics> analytics;
    std::unique_ptr<WebSystem> system;
    platform::SimulatedAdNetwork* ads = nullptr; // Owned by the engine.
    platform::HostedAndroid* android = nullptr; // Owned by the engine.
    std::string shareTitle; // The share now with the browser's sheet, for the fallback.
    std::string shareText;
};

} // namespace web
