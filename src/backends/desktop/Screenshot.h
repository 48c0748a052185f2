// Screenshot.h — drawing a frame without a window (SDL's software renderer) and saving it as a PNG.
#pragma once

#include "backends/desktop/AssetLocator.h"

#include <string>

namespace app {
class Engine;
}

namespace ui {
class Node;
}

namespace desktop {

// Headless mode calls this before anything starts SDL: the dummy video and audio drivers, so no
// display, sound device or GL stack is touched.
void UseHeadlessDrivers();

// Lays out and draws the engine's current screen and overlays at width x height and writes a PNG.
// SDL video starts on the first call (a run that takes no screenshot pays nothing). The renderer and
// its caches are kept for later screenshots of the same size. False (and one log line) on failure.
bool SaveScreenshot(app::Engine& engine, const std::string& pngPath, int width = 720, int height = 1280);

// The same for trees the caller has laid out, with fonts and pictures found by `assets`.
bool SaveTreeScreenshot(ui::Node* screen, ui::Node* overlay, const std::string& pngPath, int width,
    int height, const AssetLocator& assets = AssetLocator());

// Frees the kept renderer (tests, shutdown).
void ReleaseScreenshotRenderer();

} // namespace desktop
