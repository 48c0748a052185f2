// HeadlessBackend.cpp — the headless services, the driver's hooks into them, and the driver's run.
#include "backends/headless/HeadlessBackend.h"

#include "backends/desktop/Screenshot.h"
#include "backends/headless/Driver.h"
#include "backends/headless/DriverCommand.h"
#include "backends/headless/HeadlessClock.h"
#include "backends/headless/RecordingAudio.h"
#include "backends/standins/HostedAndroid.h"
#include "backends/standins/LocalAnalytics.h"
#include "backends/standins/SimulatedAdNetwork.h"
#include "backends/standins/StandInServices.h"
#include "backends/standins/SystemClock.h"
#include "backends/standins/SystemNetwork.h"
#include "engine/Engine.h"
#include "game/core/Journal.h"
#include "game/core/Log.h"
#include "game/core/Network.h"

#include <charconv>
#include <cmath>
#include <iostream>

namespace headless {

namespace {
    // The match is exact and case-sensitive. Any other word gives nullopt, which AdCommand answers
    // with an error before it reaches SetFill.
    std::optional<platform::AdFormat> FormatNamed(const std::string& name)
    {
        if (name == "banner")
            return platform::AdFormat::Banner;
        if (name == "interstitial")
            return platform::AdFormat::Interstitial;
        if (name == "rewarded")
            return platform::AdFormat::Rewarded;
        return std::nullopt;
    }

    // The returned text is the driver's error message, and empty means the command was carried
    // out. Sizes count the verb too: "ad fill off banner" has four words. A known word with the
    // wrong number of arguments falls through to the usage line at the end. Needs at least two
    // words, as w[1] is read unchecked.
    std::string AdCommand(platform::SimulatedAdNetwork& ads, const DriverCommand& cmd)
    {
        const auto& w = cmd.words;
        const std::string& what = w[1];
        if (what == "fill" && (w.size() == 3 || w.size() == 4)) {
            if (w[2] != "on" && w[2] != "off")
                return "ad fill takes on or off";
            // Stays empty when no format is named and is passed on like that. A misspelled format
            // must therefore return early, or it would look the same as no format.
            std::optional<platform::AdFormat> format;
            if (w.size() == 4) {
                format = FormatNamed(w[3]);
                if (!format)
                    return "ad fill takes banner, interstitial or rewarded";
            }
            ads.SetFill(w[2] == "on", format);
            return {};
        }
        if (what == "latency" && w.size() == 3) {
            double s = 0;
            // The whole word has to be a number: "2s" stops before the "s", so end falls short and
            // it is refused. from_chars also accepts "nan" and "inf"; the isfinite test is needed
            // because NaN would pass both range checks.
            auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), s);
            if (ec != std::errc() || end != w[2].data() + w[2].size() || !std::isfinite(s) || s < 0
                || s > 86400)
                return "ad latency takes a number of seconds";
            ads.SetLatency(s);
            return {};
        }
        if (what == "fail-show" && w.size() == 2) {
            ads.FailNextShow();
            return {};
        }
        // False means there was nothing to act on. It becomes an error so that a script learns its
        // command had no effect.
        if (what == "finish" && w.size() == 2)
            return ads.Finish() ? std::string() : "no rewarded video is showing";
        if (what == "close" && w.size() == 2)
            return ads.Close() ? std::string() : "no ad is showing";
        return "ad takes fill on|off [FORMAT], latency S, fail-show, finish or close";
    }

    // The argument comes from cmd.text, not from the split words, so it is handed on unchanged,
    // even when empty.
    std::string AnalyticsCommand(platform::LocalAnalytics& analytics, const DriverCommand& cmd)
    {
        const std::string& what = cmd.words[1];
        if (what == "received")
            analytics.Received(cmd.text);
        else if (what == "clicked")
            analytics.Clicked(cmd.text);
        else if (what == "cancelled")
            analytics.Cancelled(cmd.text);
        else if (what == "token")
            analytics.Token(cmd.text);
        else if (what == "other")
            analytics.Other();
        else
            return "analytics takes received T, clicked T, cancelled T, token V or other";
        return {};
    }

    std::string NetCommand(platform::SystemNetwork& network, const std::string& name)
    {
        if (name == "none")
            network.Override(platform::Reachability::NotReachable);
        else if (name == "carrier")
            network.Override(platform::Reachability::ViaCarrierData);
        else if (name == "wifi")
            network.Override(platform::Reachability::ViaLocalAreaNetwork);
        else
            return "net takes none, carrier or wifi";
        return {};
    }

    // A text that does not parse leaves the clock as it was. A good one counts from the current
    // frame: after 12:00:00 is set, Now still reads 12:00:00 for 59 frames and 12:00:01 from the
    // 60th.
    std::string ClockCommand(HeadlessClock& clock, const std::string& text)
    {
        auto time = platform::ParseLocalTime(text);
        if (!time)
            return "clock takes YYYY-MM-DDTHH:MM:SS+HH:MM (or -HH:MM), a real date and time: '" + text + "'";
        clock.Set(*time);
        return {};
    }
}

HeadlessBackend::HeadlessBackend()
    : HeadlessBackend(std::cin, std::cout)
{
}

// Keeps references, not copies, so both streams must outlive the backend.
HeadlessBackend::HeadlessBackend(std::istream& i, std::ostream& o)
    : in(i)
    , out(o)
{
}

// Defined here because the header only forward-declares the three owned types, and unique_ptr
// needs their full definitions to delete them.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Prepare()
{
    // HostedAndroid journals shares and toasts only while this flag is set; RecordingAudio writes
    // its lines regardless.
    platform::TheJournal().recording = true;
    platform::Log::AddSink([](std::string_view line) { platform::TheJournal().log.emplace_back(line); });
    // Screenshots draw with SDL's dummy video driver and the software renderer; no sound device.
    desktop::UseHeadlessDrivers();
}

app::BackendServices HeadlessBackend::CreateServices(const app::ServiceOptions& options, app::Engine& engine)
{
    audio = std::make_unique<RecordingAudio>();
    // The hook holds a plain pointer, so it must not be called once DestroyServices has freed the
    // audio.
    engine.onScreenLoaded = [a = audio.get()](std::string_view name) { a->OnScreenLoaded(name); };
    standIns
        = std::make_unique<platform::StandInServices>(options, platform::LinkOpener::Mode::Record, engine);
    app::BackendServices services;
    services.audio = audio.get();
    standIns->Fill(services);
    clock = std::make_unique<HeadlessClock>(standIns->Clock());
    services.clock = clock.get();
    return services;
}

void HeadlessBackend::DestroyServices()
{
    clock.reset();
    standIns.reset();
    audio.reset();
}

// The hooks hold plain pointers to the services, so these must stay alive until the driver
// returns. Its result is passed back unchanged.
int HeadlessBackend::Run(app::Engine& engine, const app::GameEntry& game, const app::StartScreen& /*start*/)
{
    DriverHooks hooks;
    hooks.launch = game.launch;
    hooks.prepareOpen = game.prepareOpen;
    hooks.inspect.dumpGame = game.dumpGame;
    // Without services the matching hooks are left unset.
    if (standIns) {
        auto& s = *standIns;
        hooks.ad = [ads = &s.Ads()](const DriverCommand& cmd) { return AdCommand(*ads, cmd); };
        hooks.analytics
            = [a = &s.Analytics()](const DriverCommand& cmd) { return AnalyticsCommand(*a, cmd); };
        hooks.net = [n = &s.Network()](const std::string& name) { return NetCommand(*n, name); };
        hooks.inspect.isAndroid = [a = &s.Android()] { return a->IsAndroid(); };
        hooks.inspect.netName
            = [n = &s.Network()] { return std::string(platform::ReachabilityName(n->GetReachability())); };
    }
    if (clock) {
        hooks.clock = [c = clock.get()](const std::string& text) { return ClockCommand(*c, text); };
        // This tick is what moves the headless clock: after 120 frames MonotonicSeconds is 2.0.
        hooks.frameRan = [c = clock.get()] { c->Tick(); };
    }
    // Follows the same convention as the commands: an empty string is success. Capturing engine by
    // reference is enough because the driver lives inside this call.
    hooks.screenshot = [this, &engine](const std::string& path) -> std::string {
        return SaveScreenshot(engine, path) ? std::string()
                                            : "the screenshot could not be written to " + path;
    };
    Driver driver(engine, std::move(hooks));
    return driver.Run(in, out);
}

bool HeadlessBackend::SaveScreenshot(app::Engine& engine, const std::string& pngPath)
{
    // The namespace must be spelled out: the bare name would find this method and call itself
    // without end.
    return desktop::SaveScreenshot(engine, pngPath);
}

void HeadlessBackend::ShowStartError(const std::string& /*title*/, const std::string& /*text*/) { }

} // namespace headless
