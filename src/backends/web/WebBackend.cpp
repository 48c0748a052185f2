// WebBackend.cpp — the page's services, the test hook's dump, and the page's run.
#include "backends/web/WebBackend.h"

#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SdlAudio.h"
#include "backends/standins/HostedAndroid.h"
#include "backends/web/MirroredPreferenceStore.h"
#include "backends/web/WebLoop.h"
#include "backends/web/WebNetwork.h"
#include "backends/web/WebServices.h"
#include "engine/Engine.h"
#include "engine/Inspector.h"
#include "game/core/Journal.h"
#include "game/core/Log.h"
#include "game/core/Network.h"
#include "game/core/Platform.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <optional>

namespace web {

namespace {
    // What keeps the saved folder from IndexedDB, as the page's script reports it.
    // clang-format off
    EM_JS(int, JsMirrorProblem, (), {
        return Module.letterloomMirrorProblem ? Module.letterloomMirrorProblem() : 0;
    });
    EM_JS(void, JsRetryMirror, (), {
        if (Module.letterloomRetryMirror)
            Module.letterloomRetryMirror();
    });
    // clang-format on

    platform::SaveProblem MirrorProblem()
    {
        switch (JsMirrorProblem()) {
        case 1:
            return platform::SaveProblem::DiskFull; // The browser's storage for the page is full.
        case 2:
            return platform::SaveProblem::CannotOpen; // Unreadable at the start: never written over.
        case 3:
            return platform::SaveProblem::CannotWrite;
        default:
            return platform::SaveProblem::None;
        }
    }
    void RetryMirror() { JsRetryMirror(); }
}

WebBackend::WebBackend() = default;
WebBackend::~WebBackend() = default;

void WebBackend::Prepare()
{
    // The browser's Web Audio is the one output; SDL opens it only if the page has it, else the game
    // runs muted with one log line, as on a desktop without a sound device.
    setenv("SDL_AUDIODRIVER", "emscripten", 0);
    platform::TheJournal().recording = true;
    platform::Log::AddSink([](std::string_view line) { platform::TheJournal().log.emplace_back(line); });
}

app::BackendServices WebBackend::CreateServices(const app::ServiceOptions& options, app::Engine& engine)
{
    audio = std::make_unique<desktop::SdlAudio>();
    engine.onScreenLoaded = [a = audio.get()](std::string_view name) { a->OnScreenLoaded(name); };
    standIns = std::make_unique<WebServices>(options, engine);
    app::BackendServices services;
    services.audio = audio.get();
    standIns->Fill(services);
    return services;
}

void WebBackend::DestroyServices()
{
    standIns.reset();
    audio.reset();
}

int WebBackend::Run(app::Engine& engine, const app::GameEntry& game, const app::StartScreen& start)
{
    // The game sees the store through the page's mirror, so that a progress that cannot reach IndexedDB
    // shows the notice; the store itself is put back before this ends, as the mirror ends with it.
    platform::Services& services = platform::Current();
    struct PutBack {
        platform::Services& services;
        platform::PreferenceStore* files;
        ~PutBack() { services.prefs = files; }
    } putBack { services, services.prefs };
    std::optional<MirroredPreferenceStore> mirrored;
    if (services.prefs) {
        mirrored.emplace(*services.prefs, &MirrorProblem, &RetryMirror);
        services.prefs = &*mirrored;
    }

    app::LaunchAndOpen(engine, game, start);

    // The dump is the engine's inspector, as the headless driver's is, so the page's test reads the
    // same fields.
    app::InspectorHooks hooks;
    hooks.dumpGame = game.dumpGame;
    if (standIns) {
        hooks.isAndroid = [a = &standIns->Android()] { return a->IsAndroid(); };
        hooks.netName = [n = &standIns->Network()] {
            return std::string(platform::ReachabilityName(n->GetReachability()));
        };
    }
    app::Inspector inspector(engine, std::move(hooks));
    WebOptions options;
    options.audio = audio.get();
    options.dump = [&inspector] { return inspector.Dump(); };
    options.where = [&inspector](const std::string& target) {
        auto r = inspector.Where(target);
        if (!r)
            return std::string("null");
        char text[128];
        std::snprintf(text, sizeof text, "[%.2f,%.2f,%.2f,%.2f]", r->x, r->y, r->w, r->h);
        return std::string(text);
    };
    std::string error;
    int status = RunWeb(engine, error, options);
    if (audio)
        audio->Silence();
    if (status != 0)
        std::fprintf(stderr, "letterloom: %s\n", error.c_str());
    return status;
}

bool WebBackend::SaveScreenshot(app::Engine& engine, const std::string& pngPath)
{
    return desktop::SaveScreenshot(engine, pngPath);
}

void WebBackend::ShowStartError(const std::string& /*title*/, const std::string& /*text*/) { }

} // namespace web
