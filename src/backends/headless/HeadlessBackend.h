// HeadlessBackend.h — the game without a window or a sound device, driven by the test driver.
#pragma once

#include "engine/Backend.h"

#include <iosfwd>
#include <memory>

namespace platform {
class StandInServices;
}

namespace headless {

class HeadlessClock;
class RecordingAudio;

// What headless swaps, against the desktop backend:
//   the loop      the driver reads commands from `in` and runs frames on the simulated clock (1/60 s
//                 each); answers go to `out`. Nothing sleeps, nothing waits for the player.
//   the log       every line also goes to the journal, which the driver's dump shows.
//   sound         RecordingAudio: plays nothing, writes "play CLIP", "music SCREEN" and "stop" to the
//                 journal.
//   links         recorded in the journal, never opened.
//   the clock     HeadlessClock: the real local time until the driver's `clock` sets one, then that
//                 time moved on by 1/60 s a frame; its monotonic clock is the frames / 60.
//   the clipboard none: the share chooser's copy is only logged.
//   screenshots   the desktop's software renderer on SDL's dummy video driver, started only on the
//                 first `screenshot` command; SDL's dummy audio driver keeps any sound device shut.
//   start errors  standard error only (no message box).
//   driver-only   `ad`, `analytics`, `net` and `clock` commands reach the stand-ins directly.
// Everything else (engine, screens, controllers, routines, stores, the stand-in services) is the same.
class HeadlessBackend final : public app::Backend {
public:
    // The streams the driver reads commands from and writes answers to (standard input and output in
    // the game; tests pass their own).
    HeadlessBackend();
    HeadlessBackend(std::istream& in, std::ostream& out);
    ~HeadlessBackend() override;

    void Prepare() override;
    app::BackendServices CreateServices(const app::ServiceOptions& options, app::Engine& engine) override;
    void DestroyServices() override;
    int Run(app::Engine& engine, const app::GameEntry& game, const app::StartScreen& start) override;
    bool SaveScreenshot(app::Engine& engine, const std::string& pngPath) override;
    void ShowStartError(const std::string& title, const std::string& text) override;

private:
    std::istream& in;
    std::ostream& out;
    std::unique_ptr<RecordingAudio> audio;
    std::unique_ptr<platform::StandInServices> standIns;
    std::unique_ptr<HeadlessClock> clock;
};

} // namespace headless
