// SystemNetwork.h — network reachability read from the machine's default route and its interface.
#pragma once

#include "game/core/Network.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// Reachable when the machine has a default route on an interface that is up: by carrier data for
// mobile-modem interfaces (ww*, rmnet*, ppp*), by local network for every other (wl*, wlan*, eth*, en*,
// tunnels, bridges). The answer is cached and the tables re-read at most once a second of unscaled
// time. Override (--offline, the driver's `net`) wins over what the machine says.
class SystemNetwork final : public Network {
public:
    struct Sources {
        std::filesystem::path routes = "/proc/net/route";
        std::filesystem::path routes6 = "/proc/net/ipv6_route";
        std::filesystem::path interfaces = "/sys/class/net"; // <name>/operstate
    };
    SystemNetwork();
    explicit SystemNetwork(Sources sources);

    Reachability GetReachability() const override;
    void Override(Reachability r) override;
    void ClearOverride();

    static constexpr double RereadSeconds = 1.0;

    // The pieces, for tests. `isUp` tells whether an interface is up.
    using InterfaceUp = std::function<bool(std::string_view name)>;
    static Reachability FromRouteTables(
        std::string_view routes, std::string_view routes6, const InterfaceUp& isUp);
    static Reachability ForInterface(std::string_view name);

private:
    Reachability Read() const;

    Sources sources;
    std::optional<Reachability> overridden;
    mutable std::optional<Reachability> cached;
    mutable double readAt = 0;
};

} // namespace platform
