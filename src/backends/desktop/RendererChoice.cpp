// RendererChoice.cpp — choosing between SDL's accelerated and software renderers, and the GL probe.
#include "backends/desktop/RendererChoice.h"

#include "game/core/Log.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace desktop {

namespace {
    std::string Lower(std::string_view text)
    {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
        return out;
    }

    std::string Env(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? value : "";
    }

    bool AnyGpuDevice()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (fs::exists("/dev/nvidia0", ec))
            return true;
        for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("renderD") || name.starts_with("card"))
                return true;
        }
        return false;
    }

    constexpr int ProbeTimeoutMs = 3000; // A GL driver that hangs must not keep the window from opening.
    // A GL_RENDERER string is a short line; a child that says more is not answering the question.
    constexpr std::size_t MaxProbeAnswerBytes = 4096;
}

bool IsSoftwareGl(std::string_view glRenderer)
{
    const std::string name = Lower(glRenderer);
    for (const char* software : { "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader" })
        if (name.find(software) != std::string::npos)
            return true;
    return false;
}

RendererDecision ChooseRenderer(
    const RendererFacts& facts, const std::function<std::optional<std::string>()>& probe)
{
    const std::string forced = Lower(facts.forced);
    if (forced == "software")
        return { false, "LETTERLOOM_RENDERER=software" };
    if (forced == "accelerated")
        return { true, "LETTERLOOM_RENDERER=accelerated" };
    if (!facts.sdlRenderDriver.empty()) {
        // A driver the player named is theirs to choose; only "software" means no GL at all.
        bool software = Lower(facts.sdlRenderDriver) == "software";
        return { !software, "SDL_RENDER_DRIVER=" + platform::EscapeControl(facts.sdlRenderDriver) };
    }
    if (facts.glAlwaysSoftware)
        return { false, "LIBGL_ALWAYS_SOFTWARE asks for a software GL" };
    // Drivers that show nothing (tests name them) have no GPU to ask, and a probe would only load GL.
    if (const std::string video = Lower(facts.videoDriver); video == "dummy" || video == "offscreen")
        return { false, "the " + video + " video driver shows nothing" };
    if (!facts.gpuDevice)
        return { false, "no GPU device here, so GL would run in software" };
    std::optional<std::string> renderer = probe ? probe() : std::nullopt;
    if (!renderer)
        return { false, "no GL context could be made" };
    // The name is another program's answer: escaped before it reaches the log.
    if (IsSoftwareGl(*renderer))
        return { false, "GL here is a software rasteriser (" + platform::EscapeControl(*renderer) + ")" };
    return { true, "GL renderer " + platform::EscapeControl(*renderer) };
}

RendererFacts ReadRendererFacts()
{
    RendererFacts facts;
    facts.forced = Env("LETTERLOOM_RENDERER");
    facts.sdlRenderDriver = Env(SDL_HINT_RENDER_DRIVER);
    const std::string always = Env("LIBGL_ALWAYS_SOFTWARE");
    facts.glAlwaysSoftware = !always.empty() && always != "0" && Lower(always) != "false";
    facts.gpuDevice = AnyGpuDevice();
    if (const char* video = SDL_GetCurrentVideoDriver())
        facts.videoDriver = video;
    return facts;
}

std::optional<std::string> ProbeGlRendererInChild(const std::string& executable)
{
    std::error_code ec;
    const std::string self
        = executable.empty() ? std::filesystem::read_symlink("/proc/self/exe", ec).string() : executable;
    if (ec || self.empty())
        return std::nullopt;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string arg0 = self, arg1 = "--probe-renderer";
    char* argv[] = { arg0.data(), arg1.data(), nullptr };
    pid_t pid = -1;
    const bool spawned = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (!spawned) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ProbeTimeoutMs);
    bool finished = false;
    while (!finished) {
        auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready { out[0], POLLIN, 0 };
        if (::poll(&ready, 1, int(left.count())) <= 0)
            continue;
        char chunk[256];
        ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n > 0)
            text.append(chunk, std::size_t(n));
        else
            finished = true; // End of file: the child is done.
        if (text.size() > MaxProbeAnswerBytes) {
            finished = false; // Not a GPU's name: no answer, and the child is not waited for.
            break;
        }
    }
    ::close(out[0]);
    if (!finished)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty())
        return std::nullopt;
    return text;
}

void PrintGlRenderer()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        std::_Exit(1);
    int status = 1;
    SDL_Window* window = SDL_CreateWindow("probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            using GetString = const unsigned char* (*)(unsigned int);
            auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            constexpr unsigned int GlRenderer = 0x1F01;
            if (const unsigned char* name = getString ? getString(GlRenderer) : nullptr) {
                std::printf("%s\n", reinterpret_cast<const char*>(name));
                status = 0;
            }
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The answer is out; the GL driver's exit handlers have nothing left to do for a process that only
    // asked its name (and some keep memory they never free, which a leak checker would report).
    std::fflush(stdout);
    std::_Exit(status);
}

} // namespace desktop
