// Backends.cpp — the services of each backend, the driver's hooks, and the desktop run.
#include "app/Game.h"
#include "engine/Engine.h"
#include "platform/Behaviour.h"
#include "platform/Journal.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "platform/desktop/DesktopLoop.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/headless/DriverCommand.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/standins/HostSystem.h"
#include "platform/standins/HostedAndroid.h"
#include "platform/standins/LocalAnalytics.h"
#include "platform/standins/SimulatedAdNetwork.h"
#include "platform/standins/SystemNetwork.h"

#include <SDL2/SDL.h>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

namespace {
    // Collects the link openers that have finished, once a frame (never blocks).
    class LinkReaper final : public platform::AppObject {
    public:
        // Keeps a reference, not ownership: the engine owns this object while GameServices::Owned
        // holds the HostSystem, so Update must not run once DestroyGameServices has freed it.
        explicit LinkReaper(platform::HostSystem& s)
            : system(s)
        {
        }
        std::string_view TypeName() const override { return "LinkReaper"; }
        void Update() override { system.Links().ReapChildren(); }

    private:
        platform::HostSystem& system;
    };
}

// What the backend owns beside the engine's application-wide objects.
struct GameServices::Owned {
    std::unique_ptr<platform::Audio> audio;
    // The same object as audio, kept under its concrete type because RunDesktopGame hands it to
    // the desktop loop. It stays null in a headless run, where audio is a RecordingAudio.
    desktop::SdlAudio* sdlAudio = nullptr;
    std::unique_ptr<platform::SystemNetwork> network;
    std::unique_ptr<platform::LocalAnalytics> analytics;
    std::unique_ptr<platform::HostSystem> system;
    platform::SimulatedAdNetwork* adNetwork = nullptr; // Owned by the engine.
    platform::HostedAndroid* hostedAndroid = nullptr; // Owned by the engine.
};

// These four are defaulted here, after Owned is defined, because destroying or moving the owning
// pointer needs the complete type.
GameServices::GameServices() = default;
GameServices::~GameServices() = default;
GameServices::GameServices(GameServices&&) noexcept = default;
GameServices& GameServices::operator=(GameServices&&) noexcept = default;

// Builds the services in two groups: audio, network, analytics and system belong to Owned, while
// the ad network, the Android host and the link reaper are handed to the engine. GameServices
// itself carries plain pointers to both groups, so it is usable only while Owned and the engine
// keep those objects.
GameServices CreateGameServices(
    const Options& options, const platform::Settings& /*settings*/, const std::string& dataDir, Engine& engine)
{
    GameServices s;
    s.headless = options.headless;
    s.owned = std::make_unique<GameServices::Owned>();
    auto& o = *s.owned;

    if (options.headless)
        o.audio = std::make_unique<desktop::RecordingAudio>();
    else {
        auto sdl = std::make_unique<desktop::SdlAudio>();
        o.sdlAudio = sdl.get();
        o.audio = std::move(sdl);
    }
    // The callback holds a plain pointer to the audio object, so no screen may be loaded through
    // this engine after the services are destroyed.
    engine.onScreenLoaded = [audio = o.audio.get()](std::string_view name) { audio->OnScreenLoaded(name); };

    o.network = std::make_unique<platform::SystemNetwork>();
    if (options.offline)
        o.network->Override(platform::Reachability::NotReachable);
    o.analytics = std::make_unique<platform::LocalAnalytics>(dataDir);
    o.system = std::make_unique<platform::HostSystem>(
        options.headless ? platform::LinkOpener::Mode::Record : platform::LinkOpener::Mode::Open);

    // Both objects are built as local owners first, so that their addresses can be stored and
    // their callbacks set before the engine takes them over.
    auto ads = std::make_unique<platform::SimulatedAdNetwork>();
    o.adNetwork = ads.get();
    auto android = std::make_unique<platform::HostedAndroid>(!options.noAndroid);
    o.hostedAndroid = android.get();
    android->onFocusChange = [&engine](bool focus) { engine.FocusChanged(focus); };
    // SDL wants a null-terminated string and a string_view need not end in one, hence the copy. A
    // headless run leaves this callback unset, as it has no SDL window behind it.
    if (!options.headless)
        android->clipboard = [](std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); };
    // A link that fails to open is reported as a message of the Android host. The pointer is taken
    // now because the local owner is emptied by the move below.
    o.system->Links().onFailure
        = [a = android.get()](const std::string& url) { a->ShowMessage("Could not open " + url); };
    o.system->onQuit = [&engine] { engine.End(); };

    // These pointers must be filled in before the AddAppObject calls: after std::move, ads.get()
    // and android.get() would return null.
    s.audio = o.audio.get();
    s.network = o.network.get();
    s.analytics = o.analytics.get();
    s.system = o.system.get();
    s.ads = ads.get();
    s.android = android.get();
    engine.AddAppObject(std::move(ads));
    engine.AddAppObject(std::move(android));
    engine.AddAppObject(std::make_unique<LinkReaper>(*o.system));
    // Returning s moves only the pointer to Owned. The services stay at the same heap addresses,
    // so the pointers captured in the callbacks above remain valid.
    return s;
}

// Frees what Owned holds in reverse order of declaration: system first, audio last. The ad network
// and the Android host stay with the engine. The plain pointers in services are not cleared and
// must not be used afterwards; a second call does nothing.
void DestroyGameServices(GameServices& services) { services.owned.reset(); }

namespace {
    // Matches the exact lower-case word; anything else gives nullopt, which AdCommand turns into
    // its error text.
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

    // Runs one ad command and returns an empty string on success or the text of the error. It
    // reads the second word unchecked, so the caller must pass at least two. The sizes tested
    // count the leading word too: "ad fill on banner" has four. A known command with the wrong
    // number of words falls through to the usage text at the end.
    std::string AdCommand(platform::SimulatedAdNetwork& ads, const headless::DriverCommand& cmd)
    {
        const auto& w = cmd.words;
        const std::string& what = w[1];
        if (what == "fill" && (w.size() == 3 || w.size() == 4)) {
            if (w[2] != "on" && w[2] != "off")
                return "ad fill takes on or off";
            // Stays empty when no format word is given, and SetFill then receives no format. A
            // misspelt format is refused before anything changes.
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
            // The whole word must be a number: "1.5" passes, while "1.5s" stops at the s and is
            // refused. from_chars also accepts "inf" and "nan", and NaN would slip past both range
            // comparisons, hence the isfinite test. The upper limit, 86400 seconds, is one day and
            // is itself allowed.
            auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), s);
            if (ec != std::errc() || end != w[2].data() + w[2].size() || !std::isfinite(s) || s < 0 || s > 86400)
                return "ad latency takes a number of seconds";
            ads.SetLatency(s);
            return {};
        }
        if (what == "fail-show" && w.size() == 2) {
            ads.FailNextShow();
            return {};
        }
        if (what == "finish" && w.size() == 2)
            return ads.Finish() ? std::string() : "no rewarded video is showing";
        if (what == "close" && w.size() == 2)
            return ads.Close() ? std::string() : "no ad is showing";
        return "ad takes fill on|off [FORMAT], latency S, fail-show, finish or close";
    }

    // The second word picks the call and must be present, as it is read unchecked. The command's
    // text is passed on as it is, even when empty; "other" ignores it.
    std::string AnalyticsCommand(platform::LocalAnalytics& analytics, const headless::DriverCommand& cmd)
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
}

// Each hook captures the engine by reference or a service pointer read out of Owned now, not the
// GameServices object. The hooks therefore survive a move of services, but not DestroyGameServices
// or the end of the engine. Those that return a string to report a result use the empty string for
// success.
headless::DriverHooks MakeDriverHooks(GameServices& services, Engine& engine)
{
    headless::DriverHooks hooks;
    auto& o = *services.owned;
    hooks.launch = [&engine] { LaunchGame(engine); };
    hooks.prepareOpen = [](const std::string& screen, std::optional<int> level) { PrepareOpen(screen, level); };
    hooks.dumpGame = [](platform::DumpWriter& out) { DumpGame(out); };
    hooks.ad = [ads = o.adNetwork](const headless::DriverCommand& cmd) { return AdCommand(*ads, cmd); };
    hooks.analytics
        = [a = o.analytics.get()](const headless::DriverCommand& cmd) { return AnalyticsCommand(*a, cmd); };
    // "none" sets the same override that --offline sets at creation. An unknown name leaves the
    // current one untouched.
    hooks.net = [n = o.network.get()](const std::string& name) -> std::string {
        if (name == "none")
            n->Override(platform::Reachability::NotReachable);
        else if (name == "carrier")
            n->Override(platform::Reachability::ViaCarrierData);
        else if (name == "wifi")
            n->Override(platform::Reachability::ViaLocalAreaNetwork);
        else
            return "net takes none, carrier or wifi";
        return {};
    };
    hooks.screenshot = [&engine](const std::string& path) -> std::string {
        return desktop::SaveScreenshot(engine, path) ? std::string() : "the screenshot could not be written to " + path;
    };
    hooks.isAndroid = [a = o.hostedAndroid] { return a->IsAndroid(); };
    hooks.netName = [n = o.network.get()] { return std::string(platform::ReachabilityName(n->GetReachability())); };
    return hooks;
}

// LaunchGame comes first so that the ad controller is in place before the first screen loads.
int RunDesktopGame(GameServices& services, Engine& engine, const Options& options)
{
    LaunchGame(engine);
    if (!options.openScreen.empty()) {
        // Must precede Load, since it sets the level statics the opened screen relies on. With
        // --level 7 the current level becomes 7; without --level it is the saved next level.
        PrepareOpen(options.openScreen, options.openLevel);
        engine.Load(options.openScreen);
    } else
        engine.Load("Splash");
    desktop::DesktopOptions desktopOptions;
    desktopOptions.audio = services.owned->sdlAudio;
    std::string error;
    // The error text is printed only for a non-zero status, which is also what the caller gets
    // back.
    int status = desktop::RunDesktop(engine, error, desktopOptions);
    if (status != 0)
        std::fprintf(stderr, "letterloom: %s\n", error.c_str());
    return status;
}

} // namespace app
