// RendererChoice.h — which renderer the window draws with: the GPU's, or plain software without GL.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU (llvmpipe, softpipe, swrast…).
// Drawing through one of those costs the whole GL stack (about 90 MB resident) for pixels that SDL's
// own software renderer makes as fast.
bool IsSoftwareGl(std::string_view glRenderer);

// What the choice is made from, read from the environment and the machine.
struct RendererFacts {
    std::string forced; // LETTERLOOM_RENDERER: "software", "accelerated", "auto" or empty.
    std::string sdlRenderDriver; // SDL_RENDER_DRIVER as the player set it.
    bool glAlwaysSoftware = false; // LIBGL_ALWAYS_SOFTWARE asks for a software GL.
    bool gpuDevice = false; // A GPU device node exists (/dev/dri/*, /dev/nvidia0).
    std::string videoDriver; // SDL's current video driver ("x11", "wayland", "dummy", ...).
};

struct RendererDecision {
    bool accelerated = false;
    std::string why; // For the log: what decided it, outside text (a variable, GL's name) escaped.
};

// The facts decide when they can; otherwise `probe` is asked for the GL_RENDERER string the window
// would get (nullopt when no GL context can be made there), and only a real GPU driver draws. The probe
// is never called when the facts decide.
RendererDecision ChooseRenderer(
    const RendererFacts& facts, const std::function<std::optional<std::string>()>& probe);

// Reads the facts; SDL video must have started (for its driver's name).
RendererFacts ReadRendererFacts();

// Asks a child process (`executable`, by default this one, with --probe-renderer) for the GL_RENDERER
// string, so that the GL stack it loads never becomes part of the game's own memory. Nullopt when the
// child cannot make a GL context, fails, takes longer than a few seconds, or answers more than 4 KiB
// (read no further: the child is ended).
std::optional<std::string> ProbeGlRendererInChild(const std::string& executable = {});

// The child's side: opens a hidden GL window on the current display, prints GL_RENDERER on standard
// output and ends the process with status 0; 1 when no GL context can be made. Never returns.
[[noreturn]] void PrintGlRenderer();

} // namespace desktop
