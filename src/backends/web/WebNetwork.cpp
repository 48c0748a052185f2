// WebNetwork.cpp — reachability from navigator.onLine, kept current by the page's online and offline events.
#include "backends/web/WebNetwork.h"

#include <emscripten.h>

namespace {

// What the page last said: 0 offline, 1 online by a cellular link, 2 online otherwise. The page's own
// event handlers write it, so reading it costs nothing.
int pageReachability = 2;

// clang-format off
EM_JS(void, JsWatchOnline, (int* state), {
    const read = function() {
        const connection = navigator.connection;
        const cellular = connection && connection.type == "cellular";
        HEAP32[state >> 2] = navigator.onLine ? (cellular ? 1 : 2) : 0;
    };
    read();
    Module.letterloomOnlineWatch = read;
    window.addEventListener("online", read);
    window.addEventListener("offline", read);
    if (navigator.connection && navigator.connection.addEventListener)
        navigator.connection.addEventListener("change", read);
});

EM_JS(void, JsUnwatchOnline, (), {
    const read = Module.letterloomOnlineWatch;
    if (!read)
        return;
    window.removeEventListener("online", read);
    window.removeEventListener("offline", read);
    if (navigator.connection && navigator.connection.removeEventListener)
        navigator.connection.removeEventListener("change", read);
    Module.letterloomOnlineWatch = null;
});
// clang-format on

} // namespace

namespace web {

WebNetwork::WebNetwork() { JsWatchOnline(&pageReachability); }

WebNetwork::~WebNetwork() { JsUnwatchOnline(); }

platform::Reachability WebNetwork::GetReachability() const
{
    if (overridden)
        return *overridden;
    switch (pageReachability) {
    case 0:
        return platform::Reachability::NotReachable;
    case 1:
        return platform::Reachability::ViaCarrierData;
    default:
        return platform::Reachability::ViaLocalAreaNetwork;
    }
}

} // namespace web
