// AdFaults.h — the ad-network faults a soak run plays under: no fill, failed shows, huge latency, flapping.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace soak {

struct AdFaults {
    bool noFill = false; // `ad fill off` before launch: nothing ever loads.
    bool failShow = false; // `ad fail-show` before many shows of a video or an interstitial.
    bool hugeLatency = false; // `ad latency 600`: nothing loads within ten minutes.
    bool flap = false; // The network goes away and comes back every few seconds.
    double flapSeconds = 3; // Unscaled seconds between two changes of the network.
    bool mixed = false; // The faults above are switched on and off at random during the run.

    // "none", "nofill", "failshow", "latency", "flap", "mixed" or a "+"-joined list of the first five.
    static std::optional<AdFaults> Parse(std::string_view text)
    {
        AdFaults f;
        while (!text.empty()) {
            const auto plus = text.find('+');
            const std::string_view word = text.substr(0, plus);
            if (word == "nofill")
                f.noFill = true;
            else if (word == "failshow")
                f.failShow = true;
            else if (word == "latency")
                f.hugeLatency = true;
            else if (word == "flap")
                f.flap = true;
            else if (word == "mixed")
                f.mixed = true;
            else if (word != "none")
                return std::nullopt;
            text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
        }
        return f;
    }

    std::string Name() const
    {
        std::string n;
        for (auto [on, word] : { std::pair { noFill, "nofill" }, { failShow, "failshow" },
                 { hugeLatency, "latency" }, { flap, "flap" }, { mixed, "mixed" } })
            if (on) {
                if (!n.empty())
                    n += '+';
                n += word;
            }
        return n.empty() ? "none" : n;
    }
};

} // namespace soak
