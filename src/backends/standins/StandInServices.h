// StandInServices.h — the stand-in services both backends on this machine share, created in one place.
#pragma once

#include "backends/standins/LinkOpener.h"
#include "game/core/BackendServices.h"

#include <memory>
#include <string>

namespace platform {

class HostSystem;
class HostedAndroid;
class LocalAnalytics;
class SimulatedAdNetwork;
class SystemClock;
class SystemNetwork;

// The clock, network, analytics, system, ad network and Android runtime of a backend. The ad network, the
// Android runtime and the collector of finished link openers run every frame, so they are handed to the
// host (the engine) as application-wide objects, which it owns; the rest live as long as this object.
// What differs between backends is passed in: how links are opened, and (later, by the backend) the
// Android runtime's clipboard.
class StandInServices {
public:
    StandInServices(const ServiceOptions& options, LinkOpener::Mode links, AppHost& host);
    ~StandInServices();
    StandInServices(const StandInServices&) = delete;
    StandInServices& operator=(const StandInServices&) = delete;

    // Sets every service but audio.
    void Fill(BackendServices& services) const;

    SystemNetwork& Network() { return *network; }
    LocalAnalytics& Analytics() { return *analytics; }
    HostSystem& System() { return *system; }
    SimulatedAdNetwork& Ads() { return *ads; }
    HostedAndroid& Android() { return *android; }
    SystemClock& Clock() { return *clock; }

private:
    std::unique_ptr<SystemClock> clock;
    std::unique_ptr<SystemNetwork> network;
    std::unique_ptr<LocalAnalytics> analytics;
    std::unique_ptr<HostSystem> system;
    SimulatedAdNetwork* ads = nullptr; // Owned by the host.
    HostedAndroid* android = nullptr; // Owned by the host.
};

} // namespace platform
