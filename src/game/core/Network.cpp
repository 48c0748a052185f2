// Network.cpp — names of the reachability states, as the driver prints them.
#include "game/core/Network.h"

namespace platform {

const char* ReachabilityName(Reachability r)
{
    switch (r) {
    case Reachability::NotReachable:
        return "none";
    case Reachability::ViaCarrierData:
        return "carrier";
    case Reachability::ViaLocalAreaNetwork:
        return "wifi";
    }
    return "none";
}

} // namespace platform
