// SystemNetwork.cpp — parsing the kernel's route tables and classifying the default route's interface.
#include "backends/standins/SystemNetwork.h"

#include "game/core/GameTime.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {

namespace {
    // Works out reachability from the kernel's IPv4 and IPv6 route tables, read as text.
    // GetReachability is the way in: an override wins, then a cached answer that is recent enough,
    // and otherwise Read loads both tables and passes them to FromRouteTables with a check of the
    // interface's state. FromRouteTables opens no file itself, so plain strings can be fed to it.
    // The fields it works on are views into the text that Read holds, which must outlive the
    // parse.
    constexpr unsigned long RouteUp = 0x0001;
    constexpr unsigned long RouteReject = 0x0200;

    // Runs of spaces and tabs count as one break, so column padding never gives an empty field.
    // The views point into `line` and last only as long as its text.
    std::vector<std::string_view> Fields(std::string_view line)
    {
        std::vector<std::string_view> out;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            if (i > start)
                out.push_back(line.substr(start, i - start));
        }
        return out;
    }

    // The whole field must be a number: "0003" gives 3, "12x" and an empty field give nothing. The
    // copy is there because strtoul needs a terminated string.
    std::optional<unsigned long> Hex(std::string_view field)
    {
        std::string text(field);
        char* end = nullptr;
        unsigned long v = std::strtoul(text.c_str(), &end, 16);
        if (text.empty() || *end != '\0')
            return std::nullopt;
        return v;
    }

    std::optional<unsigned long> Decimal(std::string_view field)
    {
        std::string text(field);
        char* end = nullptr;
        unsigned long v = std::strtoul(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0')
            return std::nullopt;
        return v;
    }

    // Compares digits instead of converting, as a 32-digit IPv6 address would not fit an unsigned
    // long. An empty field is not zero.
    bool AllZero(std::string_view hex)
    {
        return !hex.empty() && hex.find_first_not_of('0') == std::string_view::npos;
    }

    // A file that cannot be opened reads as empty text, which then means no routes or no known
    // state.
    std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return {};
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A last line without a newline is still passed on, and a final newline adds no empty line
    // after it.
    template <class Each> void Lines(std::string_view text, Each each)
    {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            each(text.substr(start, end - start));
            start = end + 1;
        }
    }

    bool StartsWith(std::string_view s, std::string_view prefix)
    {
        return s.substr(0, prefix.size()) == prefix;
    }
}

SystemNetwork::SystemNetwork()
    : SystemNetwork(Sources {})
{
}

SystemNetwork::SystemNetwork(Sources s)
    : sources(std::move(s))
{
}

Reachability SystemNetwork::ForInterface(std::string_view name)
{
    if (name.empty() || name == "lo")
        return Reachability::NotReachable;
    if (StartsWith(name, "ww") || StartsWith(name, "rmnet") || StartsWith(name, "ppp"))
        return Reachability::ViaCarrierData;
    return Reachability::ViaLocalAreaNetwork; // wl*, wlan*, eth*, en*, and tunnels or bridges.
}

Reachability SystemNetwork::FromRouteTables(
    std::string_view routes, std::string_view routes6, const InterfaceUp& isUp)
{
    // The default route with the lowest metric decides, as it does for the machine's own traffic.
    std::optional<Reachability> best;
    unsigned long bestMetric = ULONG_MAX;
    // Skips an unusable route and keeps looking: with eth0 down at metric 100 and wwan0 up at 600,
    // the answer is carrier data. On equal metrics the first one seen stays, so IPv4 wins over
    // IPv6.
    auto consider = [&](std::string_view iface, unsigned long metric) {
        Reachability r = ForInterface(iface);
        if (r == Reachability::NotReachable || !isUp(iface))
            return;
        if (!best || metric < bestMetric) {
            best = r;
            bestMetric = metric;
        }
    };
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, after a heading line.
    Lines(routes, [&](std::string_view line) {
        auto f = Fields(line);
        if (f.size() < 8 || f[0] == "Iface")
            return;
        auto flags = Hex(f[3]);
        auto metric = Decimal(f[6]);
        if (!AllZero(f[1]) || !AllZero(f[7]) || !flags || !metric || !(*flags & RouteUp)
            || (*flags & RouteReject))
            return;
        consider(f[0], *metric);
    });
    // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface (all hex).
    Lines(routes6, [&](std::string_view line) {
        auto f = Fields(line);
        if (f.size() < 10)
            return;
        auto prefix = Hex(f[1]);
        // Unlike the IPv4 table's decimal metric, this one is hex: "00000400" is 1024.
        auto metric = Hex(f[5]);
        auto flags = Hex(f[8]);
        if (!AllZero(f[0]) || !prefix || *prefix != 0 || !metric || !flags || !(*flags & RouteUp)
            || (*flags & RouteReject))
            return;
        consider(f[9], *metric);
    });
    return best.value_or(Reachability::NotReachable);
}

Reachability SystemNetwork::Read() const
{
    std::string routes = ReadFile(sources.routes);
    std::string routes6 = ReadFile(sources.routes6);
    auto isUp = [this](std::string_view name) {
        // The state ends in a newline, and "down\n" would pass as up if it were not trimmed.
        std::string state = ReadFile(sources.interfaces / std::string(name) / "operstate");
        while (!state.empty() && (state.back() == '\n' || state.back() == ' '))
            state.pop_back();
        // Tunnels report "unknown"; a missing file (a container without /sys) says nothing against it.
        return state != "down" && state != "dormant" && state != "lowerlayerdown" && state != "notpresent";
    };
    return FromRouteTables(routes, routes6, isUp);
}

Reachability SystemNetwork::GetReachability() const
{
    if (overridden)
        return *overridden;
    double now = GameTime::UnscaledTime();
    // After a read at 10.0, a call at 10.9 gets the cached answer and one at 11.0 reads again. The
    // last test covers a clock that went back, which would otherwise hold the old answer too long.
    if (!cached || now >= readAt + RereadSeconds || now < readAt) {
        cached = Read();
        readAt = now;
    }
    return *cached;
}

void SystemNetwork::Override(Reachability r) { overridden = r; }

void SystemNetwork::ClearOverride()
{
    overridden.reset();
    // The cached answer may date from before the override, so the next call must read afresh.
    cached.reset();
}

} // namespace platform
