// WebServices.cpp — creating the web backend's services and tying them to the engine and the page.
#include "backends/web/WebServices.h"

#include "backends/standins/HostedAndroid.h"
#include "backends/standins/LinkOpener.h"
#include "backends/standins/LocalAnalytics.h"
#include "backends/standins/SimulatedAdNetwork.h"
#include "backends/standins/SystemClock.h"
#include "backends/web/PageCalls.h"
#include "backends/web/WebNetwork.h"
#include "backends/web/WebSystem.h"
#include "engine/Backend.h"
#include "engine/Engine.h"
#include "game/core/Log.h"

namespace web {

namespace {
    WebServices* current = nullptr; // The page's one set, for the share sheet's late answer.
}

WebServices::WebServices(const app::ServiceOptions& options, app::Engine& engine)
{
    current = this;
    clock = std::make_unique<platform::SystemClock>();
    network = std::make_unique<WebNetwork>();
    if (options.offline)
        network->Override(platform::Reachability::NotReachable);
    analytics = std::make_unique<platform::LocalAnalytics>(options.dataDir);
    analytics->onLine = [](const std::string& line) { ConsoleLine("analytics: " + line); };
    system = std::make_unique<WebSystem>();

    auto adNetwork = std::make_unique<platform::SimulatedAdNetwork>();
    ads = adNetwork.get();
    auto hosted = std::make_unique<platform::HostedAndroid>(options.android);
    android = hosted.get();
    android->onFocusChange = [&engine](bool focus) { engine.FocusChanged(focus); };
    android->clipboard = [](std::string_view text) { CopyToClipboard(std::string(text)); };
    android->systemShare
        = [this](const std::string& title, const std::string& subject, const std::string& text) {
              // The sheet's own title is the browser's; the subject is what a shared message is titled.
              if (!ShareWithBrowser(subject, text, &WebServices::OnBrowserShareFailed))
                  return false;
              shareTitle = title;
              shareText = text;
              platform::Log::Info("Share: handed to the browser's share sheet");
              return true;
          };
    // The link and the reason are in the log already; the player reads the desktop's words.
    system->onFailure
        = [a = android](const std::string&) { a->ShowMessage(platform::LinkOpener::FailureMessage); };
    system->onQuit = [&engine] { engine.End(); };

    engine.AddAppObject(std::move(adNetwork));
    engine.AddAppObject(std::move(hosted));
}

WebServices::~WebServices()
{
    // The Android runtime ended with the engine; nothing may reach it from here on.
    if (system)
        system->onFailure = nullptr;
    if (current == this)
        current = nullptr;
}

void WebServices::OnBrowserShareFailed()
{
    if (!current || !current->android)
        return;
    platform::Log::Info("Share: the browser's share sheet failed; the game's chooser opens instead");
    current->android->OpenChooser(current->shareTitle, current->shareText);
}

void WebServices::Fill(app::BackendServices& services) const
{
    services.clock = clock.get();
    services.network = network.get();
    services.analytics = analytics.get();
    services.system = system.get();
    services.ads = ads;
    services.android = android;
}

} // namespace web
