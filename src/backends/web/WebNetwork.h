// WebNetwork.h — network reachability in a browser: navigator.onLine and its online and offline events.
#pragma once

#include "game/core/Network.h"

#include <optional>

namespace web {

// Reachable while the browser says it is online: by carrier data when the page's connection reports a
// cellular link, by local network otherwise. The page's online and offline events keep the answer
// current between frames. Override (--offline, a test) wins until ClearOverride. One per page.
class WebNetwork final : public platform::Network {
public:
    WebNetwork();
    ~WebNetwork() override;

    platform::Reachability GetReachability() const override;
    void Override(platform::Reachability r) override { overridden = r; }
    void ClearOverride() { overridden.reset(); }

private:
    std::optional<platform::Reachability> overridden;
};

} // namespace web
