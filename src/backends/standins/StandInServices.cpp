// StandInServices.cpp — creating the shared stand-ins and tying them to the host that runs the frames.
#include "backends/standins/StandInServices.h"

#include "backends/standins/HostSystem.h"
#include "backends/standins/HostedAndroid.h"
#include "backends/standins/LocalAnalytics.h"
#include "backends/standins/SimulatedAdNetwork.h"
#include "backends/standins/SystemClock.h"
#include "backends/standins/SystemNetwork.h"
#include "game/core/Behaviour.h"

namespace platform {

namespace {
    // Collects the link openers that have finished, once a frame (never blocks).
    class LinkReaper final : public AppObject {
    public:
        explicit LinkReaper(HostSystem& s)
            : system(s)
        {
        }
        std::string_view TypeName() const override { return "LinkReaper"; }
        void Update() override { system.Links().ReapChildren(); }

    private:
        HostSystem& system;
    };
}

StandInServices::StandInServices(const ServiceOptions& options, LinkOpener::Mode links, AppHost& host)
{
    clock = std::make_unique<SystemClock>();
    network = std::make_unique<SystemNetwork>();
    if (options.offline)
        network->Override(Reachability::NotReachable);
    analytics = std::make_unique<LocalAnalytics>(options.dataDir);
    system = std::make_unique<HostSystem>(links);

    auto adNetwork = std::make_unique<SimulatedAdNetwork>();
    ads = adNetwork.get();
    auto hosted = std::make_unique<HostedAndroid>(options.android);
    android = hosted.get();
    android->onFocusChange = [&host](bool focus) { host.FocusChanged(focus); };
    // The link and the reason are in the log; the player reads what happened in a line that fits.
    system->Links().onFailure
        = [a = android](const std::string&) { a->ShowMessage(LinkOpener::FailureMessage); };
    system->onQuit = [&host] { host.End(); };

    host.AddAppObject(std::move(adNetwork));
    host.AddAppObject(std::move(hosted));
    host.AddAppObject(std::make_unique<LinkReaper>(*system));
}

StandInServices::~StandInServices()
{
    // An opener that failed is reported as the link opener ends, and the Android runtime that showed
    // such failures ended with the engine.
    if (system)
        system->Links().onFailure = nullptr;
}

void StandInServices::Fill(BackendServices& services) const
{
    services.clock = clock.get();
    services.network = network.get();
    services.analytics = analytics.get();
    services.system = system.get();
    services.ads = ads;
    services.android = android;
}

} // namespace platform
