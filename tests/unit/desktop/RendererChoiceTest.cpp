// RendererChoiceTest.cpp — which renderer the window gets from the environment, the machine and GL's name.
#include "backends/desktop/RendererChoice.h"

#include "../TempDir.h"
#include "game/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace desktop;

namespace {

TEST(RendererChoice, TellsSoftwareGlFromGpuDrivers)
{
    struct Case {
        const char* renderer;
        bool software;
    };
    for (const Case& c : {
             //   GL_RENDERER                                             software
             Case { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
             Case { "softpipe", true },
             Case { "Software Rasterizer", true },
             Case { "Mesa DRI SWRAST", true },
             Case { "Google SwiftShader", true },
             Case { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
             Case { "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false }, // LLVM alone is no sign.
             Case { "NVIDIA GeForce GTX 1650/PCIe/SSE2", false },
         })
        EXPECT_EQ(IsSoftwareGl(c.renderer), c.software) << c.renderer;
}

TEST(RendererChoice, DecidesFromTheFactsBeforeAskingGl)
{
    struct Case {
        const char* what;
        RendererFacts facts;
        const char* probed; // What GL would say; null: no context can be made.
        bool accelerated;
        bool probes;
    };
    const Case cases[] = {
        //    what                  facts {forced, sdl driver, always-sw, gpu, video}  probed   acc    probes
        { "no GPU device", { "", "", false, false, "x11" }, "Mesa Intel(R) UHD", false, false },
        { "GPU, GPU driver", { "", "", false, true, "x11" }, "Mesa Intel(R) UHD", true, true },
        { "GPU, llvmpipe anyway", { "", "", false, true, "x11" }, "llvmpipe (LLVM 15)", false, true },
        { "GPU, no context", { "", "", false, true, "wayland" }, nullptr, false, true },
        { "forced software", { "software", "", false, true, "x11" }, "Mesa Intel(R) UHD", false, false },
        { "forced accelerated", { "Accelerated", "", false, false, "x11" }, nullptr, true, false },
        { "auto is the default", { "auto", "", false, true, "x11" }, "Mesa Intel(R) UHD", true, true },
        { "SDL driver software", { "", "software", false, true, "x11" }, "Mesa Intel(R) UHD", false, false },
        { "SDL driver opengl", { "", "opengl", false, false, "x11" }, nullptr, true, false },
        { "LIBGL_ALWAYS_SOFTWARE", { "", "", true, true, "x11" }, "Mesa Intel(R) UHD", false, false },
        { "dummy video, with a GPU", { "", "", false, true, "dummy" }, "Mesa Intel(R) UHD", false, false },
        { "offscreen video", { "", "", false, true, "offscreen" }, "Mesa Intel(R) UHD", false, false },
    };
    for (const Case& c : cases) {
        int asked = 0;
        auto probe = [&]() -> std::optional<std::string> {
            ++asked;
            return c.probed ? std::optional<std::string>(c.probed) : std::nullopt;
        };
        RendererDecision d = ChooseRenderer(c.facts, probe);
        EXPECT_EQ(d.accelerated, c.accelerated) << c.what << ": " << d.why;
        EXPECT_EQ(asked, c.probes ? 1 : 0) << c.what;
        EXPECT_FALSE(d.why.empty()) << c.what;
    }
}

// The probe is the game itself in a child process; its answer is one line, and a child that cannot
// make a GL context (the dummy driver has none) or does not exist gives no answer rather than a guess.
TEST(RendererChoice, ProbesGlInAChildProcess)
{
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = before ? before : "";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(ProbeGlRendererInChild(LETTERLOOM_BINARY), std::nullopt);
    EXPECT_EQ(ProbeGlRendererInChild("/nonexistent/letterloom"), std::nullopt);
    // The offscreen driver makes a GL context where EGL is installed (in software here).
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (auto name = ProbeGlRendererInChild(LETTERLOOM_BINARY)) {
        EXPECT_FALSE(name->empty());
        EXPECT_EQ(name->find('\n'), std::string::npos) << *name;
    }
    if (before)
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
}

} // namespace

namespace {

// What the log line says comes partly from outside: the player's variable and GL's answer. Neither
// may put a control into the log (a terminal with --verbose would run it).
TEST(RendererChoice, TheReasonEscapesWhatCameFromOutside)
{
    RendererFacts named { "", "opengl\x1b]0;owned\x07", false, false, "x11" };
    RendererDecision byName = ChooseRenderer(named, nullptr);
    EXPECT_EQ(byName.why, "SDL_RENDER_DRIVER=opengl\\u001b]0;owned\\u0007");

    RendererFacts gpu { "", "", false, true, "x11" };
    const std::string csi = "\xC2\x9B", rlo = "\xE2\x80\xAE";
    for (const std::string& name : { "Mesa" + csi + "2J GPU", "llvmpipe" + rlo }) {
        RendererDecision d = ChooseRenderer(gpu, [&name] { return std::optional<std::string>(name); });
        EXPECT_EQ(d.why.find(name), std::string::npos) << d.why;
        EXPECT_EQ(d.why, platform::EscapeControl(d.why)) << "nothing left to escape";
    }
}

// Stands in for the game as the probe's child: a script that answers as `body` says.
std::string FakeProbe(const testsupport::TempDir& dir, const char* name, const std::string& body)
{
    const std::filesystem::path script = dir.path / name;
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script.string();
}

// The answer is a GPU's name, one short line; a child that says far more (once 400 MiB, taken as the
// name and logged) gives no answer, so the window draws in software. It is not read to its end.
TEST(RendererChoice, AProbeAnswerLongerThanALineIsNoAnswer)
{
    testsupport::TempDir dir { "letterloom-probe" };
    ASSERT_FALSE(dir.path.empty());
    struct Case {
        const char* what;
        std::string body;
        std::optional<std::string> answer;
    };
    const std::string longest(4095, 'n');
    const Case cases[] = {
        { "a GPU's name", "echo 'Mesa Intel(R) UHD Graphics 620'", "Mesa Intel(R) UHD Graphics 620" },
        { "4 KiB with its newline", "echo " + longest, longest },
        { "one byte more", "echo " + longest + "n", std::nullopt },
        { "a megabyte", "head -c 1048576 /dev/zero | tr '\\0' x; exit 0", std::nullopt },
        { "endless", "yes Mesa", std::nullopt },
    };
    int n = 0;
    for (const Case& c : cases) {
        auto got = ProbeGlRendererInChild(FakeProbe(dir, ("probe" + std::to_string(++n)).c_str(), c.body));
        EXPECT_TRUE(got == c.answer) << c.what << ": "
                                     << (got ? std::to_string(got->size()) + " bytes" : "none");
    }
}

} // namespace
