// DesktopBackend.h — the game in a real window: SDL video, sound, clipboard and message boxes.
#pragma once

#include "engine/Backend.h"

#include <memory>
#include <string>

namespace platform {
class StandInServices;
}

namespace desktop {

class SdlAudio;

// The player's backend: the window loop (DesktopLoop), SDL_mixer sound (muted with one log line when
// there is no sound device), links opened with the desktop's opener, the share text put on the system
// clipboard, and a message box for problems that stop the game before it starts. What the headless
// backend swaps is listed in backends/headless/HeadlessBackend.h.
class DesktopBackend final : public app::Backend {
public:
    DesktopBackend();
    ~DesktopBackend() override;

    void Prepare() override { }
    app::BackendServices CreateServices(const app::ServiceOptions& options, app::Engine& engine) override;
    void DestroyServices() override;
    bool LeaveSoundDeviceToProcessEnd() override;
    int Run(app::Engine& engine, const app::GameEntry& game, const app::StartScreen& start) override;
    bool SaveScreenshot(app::Engine& engine, const std::string& pngPath) override;
    void ShowStartError(const std::string& title, const std::string& text) override;
    void ShowAlreadyRunning(const std::string& dataDir) override;

private:
    std::string dataDir;
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<platform::StandInServices> standIns;
};

} // namespace desktop
