// Network.h — whether the internet is reachable, and how.
#pragma once

namespace platform {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

class Network {
public:
    virtual ~Network() = default;
    virtual Reachability GetReachability() const = 0;
    // --offline and the driver's `net` command.
    virtual void Override(Reachability r) = 0;
};

const char* ReachabilityName(Reachability r); // "none", "carrier", "wifi"

} // namespace platform
