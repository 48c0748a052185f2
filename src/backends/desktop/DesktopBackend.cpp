// DesktopBackend.cpp — the desktop services and the window's run.
#include "backends/desktop/DesktopBackend.h"

#include "backends/desktop/DesktopLoop.h"
#include "backends/desktop/FrontDoor.h"
#include "backends/desktop/MessageBox.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SdlAudio.h"
#include "backends/standins/HostedAndroid.h"
#include "backends/standins/StandInServices.h"
#include "engine/Engine.h"
#include "game/core/Platform.h"

#include <SDL2/SDL.h>
#include <cstdio>

namespace desktop {

namespace {
    constexpr std::string_view AlreadyOpen = "Letterloom is already open";
}

DesktopBackend::DesktopBackend() = default;
DesktopBackend::~DesktopBackend() = default;

app::BackendServices DesktopBackend::CreateServices(const app::ServiceOptions& options, app::Engine& engine)
{
    dataDir = options.dataDir;
    audio = std::make_unique<SdlAudio>();
    engine.onScreenLoaded = [a = audio.get()](std::string_view name) { a->OnScreenLoaded(name); };
    standIns = std::make_unique<platform::StandInServices>(options, platform::LinkOpener::Mode::Open, engine);
    standIns->Android().clipboard
        = [](std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); };
    app::BackendServices services;
    services.audio = audio.get();
    standIns->Fill(services);
    return services;
}

bool DesktopBackend::LeaveSoundDeviceToProcessEnd() { return audio && audio->LeaveDeviceToProcessEnd(); }

void DesktopBackend::DestroyServices()
{
    standIns.reset();
    audio.reset();
}

int DesktopBackend::Run(app::Engine& engine, const app::GameEntry& game, const app::StartScreen& start)
{
    app::LaunchAndOpen(engine, game, start);
    DesktopOptions desktopOptions;
    desktopOptions.audio = audio.get();
    desktopOptions.prefs = platform::Current().prefs;
    desktopOptions.dataDir = dataDir;
    desktopOptions.onBroughtToFront
        = [android = &standIns->Android()] { android->ShowMessage(std::string(AlreadyOpen)); };
    std::string error;
    int status = RunDesktop(engine, error, desktopOptions);
    // The window has gone; the sound goes with it, before the stores take their last, possibly slow, turn.
    if (audio)
        audio->Silence();
    if (status != 0)
        std::fprintf(stderr, "letterloom: %s\n", error.c_str());
    return status;
}

bool DesktopBackend::SaveScreenshot(app::Engine& engine, const std::string& pngPath)
{
    return desktop::SaveScreenshot(engine, pngPath);
}

void DesktopBackend::ShowStartError(const std::string& title, const std::string& text)
{
    ShowErrorBox(title, text);
}

void DesktopBackend::ShowAlreadyRunning(const std::string& runningOn)
{
    // The running copy shows the message in its own window, brought to the front; a box of ours could
    // open behind it (a full-screen game, a window manager that keeps the focused window on top).
    if (KnockOnRunningCopy(runningOn)) {
        std::fprintf(stderr, "letterloom: %s; its window was brought to the front\n",
            std::string(AlreadyOpen).c_str());
        return;
    }
    ShowErrorBox("Letterloom", std::string(AlreadyOpen) + ".\n\nSwitch to its window to play on.");
}

} // namespace desktop
