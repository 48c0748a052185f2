// WebBackend.h — the game in a browser page (the Emscripten build).
#pragma once

#include "engine/Backend.h"

#include <memory>

namespace desktop {
class SdlAudio;
}

namespace web {

class WebServices;

// What the page swaps, against the desktop backend:
//   the loop      one frame per animation frame of the browser (WebLoop), on the page's canvas.
//   the stores    the same SQLite store, in an in-memory data folder the page mirrors into IndexedDB
//                 (its script fills it before the game starts and writes back every change); the game
//                 sees it through MirroredPreferenceStore, so a mirror that fails shows the notice.
//   the log       the browser's console; also the journal, so the page's test hook can dump it.
//   services      the page's own (WebServices): links in a new tab, the browser's share sheet and
//                 clipboard, reachability from navigator.onLine; ads and Android are the stand-ins.
//   start errors  the console (the page's script shows the in-use notice itself).
// Drawing, sound and screens are the desktop's.
class WebBackend final : public app::Backend {
public:
    WebBackend();
    ~WebBackend() override;

    void Prepare() override;
    app::BackendServices CreateServices(const app::ServiceOptions& options, app::Engine& engine) override;
    void DestroyServices() override;
    int Run(app::Engine& engine, const app::GameEntry& game, const app::StartScreen& start) override;
    bool SaveScreenshot(app::Engine& engine, const std::string& pngPath) override;
    void ShowStartError(const std::string& title, const std::string& text) override;

private:
    std::unique_ptr<desktop::SdlAudio> audio;
    std::unique_ptr<WebServices> standIns;
};

} // namespace web
