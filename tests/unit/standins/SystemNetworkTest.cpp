// SystemNetworkTest.cpp — reachability from the route tables, the once-a-second re-read, the override.
#include "backends/standins/SystemNetwork.h"

#include "../CaseNames.h"
#include "../TempDir.h"
#include "game/core/GameTime.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace platform;

namespace {

// The IPv4 table starts with this heading row, while the IPv6 text further down has none. Passed
// alone, it stands for a table that was read but holds no route.
const char* Heading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// The columns follow Heading, and only those the cases vary are parameters. The first operand is a
// std::string because two C strings cannot be joined with +.
std::string Route(const char* iface, const char* destination, const char* flags, int metric, const char* mask)
{
    return std::string(iface) + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t"
        + std::to_string(metric) + "\t" + mask + "\t0\t0\t0\n";
}

// A default route has both destination and mask zero, and flags 0003 include the up bit 0001.
// Default("wwan0", 100) gives a row for wwan0 with 100 in the Metric column.
std::string Default(const char* iface, int metric = 0)
{
    return Route(iface, "00000000", "0003", metric, "00000000");
}

struct RouteCase {
    const char* what;
    std::string routes;
    std::string routes6;
    Reachability expected;
};

// It must stay in RouteCase's own namespace, where GoogleTest finds it by argument-dependent
// lookup; without it a failure would print the raw bytes of the case.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.what; }

class RouteTables : public ::testing::TestWithParam<RouteCase> { };

TEST_P(RouteTables, DefaultRouteDecides)
{
    const RouteCase& c = GetParam();
    std::set<std::string> down { "eth9" };
    // Every interface but eth9 counts as up here, even lo, so the reject case on lo has to fail
    // for another reason than a downed interface.
    auto isUp = [&](std::string_view name) { return !down.count(std::string(name)); };
    EXPECT_EQ(SystemNetwork::FromRouteTables(c.routes, c.routes6, isUp), c.expected) << c.what;
}

// This route is up but its destination and mask are not zero, so on its own it must not count as a
// way out.
const std::string LinkLocal = Route("eth0", "000200C0", "0001", 0, "00FFFFFF");
const std::string V6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                              "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlp2s0\n";
// Destination and prefix length are zero as in V6Default, so matching those alone would report a
// connection. What differs is the flags, with the up bit clear, the metric and the interface lo.
const std::string V6Reject = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                             "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 lo\n";

// In the metric case the wwan0 row comes second but has 100 against 600, so taking the first
// default route would give the wrong answer. The route that is not up has flags 0002, which lack
// bit 0001.
INSTANTIATE_TEST_SUITE_P(Table, RouteTables,
    ::testing::Values(
        //         what                  routes                                       routes6    expected
        RouteCase { "wired", Heading + Default("eth0") + LinkLocal, "", Reachability::ViaLocalAreaNetwork },
        RouteCase { "predictable wired", Heading + Default("enp3s0"), "", Reachability::ViaLocalAreaNetwork },
        RouteCase { "wireless", Heading + Default("wlan0"), "", Reachability::ViaLocalAreaNetwork },
        RouteCase { "modem", Heading + Default("wwan0"), "", Reachability::ViaCarrierData },
        RouteCase { "phone modem", Heading + Default("rmnet_data0"), "", Reachability::ViaCarrierData },
        RouteCase { "only a local route", Heading + LinkLocal, "", Reachability::NotReachable },
        RouteCase { "empty tables", "", "", Reachability::NotReachable },
        RouteCase { "interface down", Heading + Default("eth9"), "", Reachability::NotReachable },
        RouteCase { "lowest metric wins", Heading + Default("wlan0", 600) + Default("wwan0", 100), "",
            Reachability::ViaCarrierData },
        RouteCase { "route not up", Heading + Route("eth0", "00000000", "0002", 0, "00000000"), "",
            Reachability::NotReachable },
        RouteCase { "IPv6 only", Heading, V6Default, Reachability::ViaLocalAreaNetwork },
        RouteCase { "IPv6 reject on lo", Heading, V6Reject, Reachability::NotReachable },
        RouteCase { "garbage", "no\ttable\there\n\n\t\t", "x", Reachability::NotReachable }),
    testsupport::PrintedName());

class NetworkFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game clock is static state shared by the whole process, so it is reset on both sides
        // of each test to keep ticks from leaking into the next one.
        GameTime::Reset();
        // With an empty path the writes below would land in the working directory. A fatal failure
        // here also keeps the test body from running.
        ASSERT_FALSE(scratch.path.empty());
        dir = scratch.path;
        std::filesystem::create_directories(dir / "net" / "eth0");
        Write("net/eth0/operstate", "up\n");
        Write("route", Heading);
        Write("route6", "");
    }
    void TearDown() override { GameTime::Reset(); }
    // The temporary stream closes at the end of the statement, so the text is flushed before the
    // next read. Opening it truncates, so each call replaces the whole file.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    SystemNetwork::Sources Sources() const { return { dir / "route", dir / "route6", dir / "net" }; }
    testsupport::TempDir scratch { "letterloom-net" };
    std::filesystem::path dir;
};

} // namespace

TEST_F(NetworkFiles, ReReadsAtMostOnceASecond)
{
    SystemNetwork net(Sources());
    EXPECT_EQ(net.GetReachability(), Reachability::NotReachable);
    Write("route", std::string(Heading) + Default("eth0"));
    // Sixty of these ticks make up the second: 59 leave the first answer cached although the route
    // file has changed, and the one after the check completes it.
    for (int i = 0; i < 59; ++i)
        GameTime::AdvanceTick(60);
    EXPECT_EQ(net.GetReachability(), Reachability::NotReachable); // Cached for the second.
    GameTime::AdvanceTick(60);
    EXPECT_EQ(net.GetReachability(), Reachability::ViaLocalAreaNetwork);

    // The default route stays in the table, so only the interface state can turn the answer back
    // to not reachable.
    Write("net/eth0/operstate", "down\n");
    // The wait counts from the last read, at tick 60, so a full 60 ticks are needed again.
    for (int i = 0; i < 60; ++i)
        GameTime::AdvanceTick(60);
    EXPECT_EQ(net.GetReachability(), Reachability::NotReachable);
}

TEST_F(NetworkFiles, OverrideWinsUntilCleared)
{
    Write("route", std::string(Heading) + Default("eth0"));
    SystemNetwork net(Sources());
    // The files say local network throughout, so neither overridden answer can come from them. No
    // tick passes in this test: setting, changing and clearing the override must all show at once.
    net.Override(Reachability::NotReachable);
    EXPECT_EQ(net.GetReachability(), Reachability::NotReachable);
    net.Override(Reachability::ViaCarrierData);
    EXPECT_EQ(net.GetReachability(), Reachability::ViaCarrierData);
    net.ClearOverride();
    EXPECT_EQ(net.GetReachability(), Reachability::ViaLocalAreaNetwork);
}
