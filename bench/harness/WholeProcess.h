// WholeProcess.h — measurements of the game as a whole process: start-up to the first drawn splash frame,
// resident memory on the play screen and the level page's peak (headless), and CPU while the desktop
// loop sits idle.
#pragma once

#include "Samples.h"

#include <filesystem>
#include <string>

namespace bench {

struct WholeProcessSetup {
    std::string game; // build/release/letterloom
    std::filesystem::path scratch; // Data directories and screenshots go here.
};

// Wall time in milliseconds from spawning `letterloom --headless` (driver commands `start` and
// `screenshot`) to the first drawn frame of the splash screen, over `runs` starts on a data directory
// that already holds a store (one untimed start made it). The frame counts as drawn when the
// screenshot's file appears, which the game creates after drawing and before encoding the PNG;
// `toWritten` gets the time to the answer after the written PNG.
Samples StartToSplashFrame(const WholeProcessSetup& setup, int runs, Samples* toWritten);

// VmRSS (and, in `peak`, VmHWM) in MB of the headless game after `open GamePlay level N` and a
// screenshot (the play screen drawn at 720 x 1280), one fresh process per run.
Samples PlayScreenResident(const WholeProcessSetup& setup, int level, int runs, Samples* peak);

// The level page of the headless game, one fresh process per run: after `open MainMenu` (VmHWM then in
// `menuPeak`), the wall time in ms from sending `tap @LoadLevel` and `frames 1` (the page's first frame,
// which builds it again) to the answer after them goes to `openMs`; the figures returned are VmHWM in
// MB once the open page is drawn (a screenshot). `resources` is the --resources folder holding the word
// list (none: the packaged 2,000-level list).
Samples LevelPagePeak(const WholeProcessSetup& setup, const std::filesystem::path& resources, int runs,
    Samples* openMs, Samples* menuPeak);

// A folder under the scratch folder with a generated list of `levels` levels as its word list, for
// --resources; written once per call.
std::filesystem::path GeneratedLevelList(const WholeProcessSetup& setup, int levels);

// Per cent of one core that the desktop game (a real window on `display`) uses in `seconds` of a
// screen where nothing moves, after `settleSeconds` for the screen to come up, read from utime+stime in
// /proc/PID/stat. `screenArgs` are the game's flags that open the screen (e.g. --open MainMenu, and
// --settings for a banner that fails). With `openLevelPage` the main menu's level button is clicked
// (xdotool) once the window shows, and the settling starts from there. `residentMb` gets VmRSS at the
// end of each run, `ticks` the clock ticks of each run. Empty when the game does not come up.
struct IdleOptions {
    bool openLevelPage = false;
    Samples* residentMb = nullptr;
    Samples* ticks = nullptr;
};
Samples IdleCpu(const WholeProcessSetup& setup, const std::string& display,
    const std::vector<std::string>& screenArgs, double settleSeconds, double seconds, int runs,
    const IdleOptions& extra = {});

// Milliseconds from the tap on Quit (the mouse button let go over the quit prompt's Quit button) to the
// end of the desktop game's process, in a real window on `display`, the game's own 0.1 s delay included.
// One fresh process per run on a data directory that already holds a store. The input comes from
// xdotool (a fresh process for the release: its start, given in `toolStartMs`, is in the figure). Empty
// when the game does not come up or does not end by the tap.
Samples QuitToProcessEnd(
    const WholeProcessSetup& setup, const std::string& display, int runs, Samples* toolStartMs);

// The level of the packaged list with the longest letter row, most answers among those: the heaviest
// play screen.
int HeaviestPackagedLevel();

} // namespace bench
