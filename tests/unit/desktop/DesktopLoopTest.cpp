// DesktopLoopTest.cpp — the window loop on SDL's dummy video driver: mouse taps through the letterbox,
// keys, window close, idle waits that sleep until a routine's deadline, and what wakes them.
#include "backends/desktop/DesktopLoop.h"

#include "../TempDir.h"
#include "FixtureScreen.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SdlAudio.h"
#include "backends/desktop/WindowPlacement.h"
#include "backends/standins/LinkOpener.h"
#include "backends/store/MemoryPreferenceStore.h"
#include "engine/Engine.h"
#include "game/core/Behaviour.h"
#include "game/core/GameTime.h"
#include "game/core/Input.h"
#include "game/core/MainThread.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace desktop;

namespace {

void Push(Uint32 type, int x = 0, int y = 0, SDL_Keycode key = 0)
{
    SDL_Event e {};
    e.type = type;
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
    } else if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
        e.key.keysym.sym = key;
    }
    SDL_PushEvent(&e);
}

// Plays a player's part from inside the loop: each frame it may push the next input.
class Player : public platform::AppObject {
public:
    std::string_view TypeName() const override { return "Player"; }
    void Start() override { StartRoutine(EveryFrame()); }
    platform::TimedRoutine EveryFrame()
    {
        for (;;)
            co_await platform::NextFrame(); // Keeps the loop running frame by frame.
    }
    void Update() override
    {
        ++frames;
        if (platform::Input::GetKeyDown(platform::Key::Back))
            sawBack = true;
        if (frames == 3) {
            // The play button's centre (200, 475) in a 900 x 800 window: scale 0.625, bars of 225.
            Push(SDL_MOUSEBUTTONDOWN, 225 + 125, 297);
            Push(SDL_MOUSEBUTTONUP, 225 + 125, 297);
            Push(SDL_KEYDOWN, 0, 0, SDLK_ESCAPE);
            Push(SDL_KEYUP, 0, 0, SDLK_ESCAPE);
        }
        if (frames == 8)
            Push(SDL_QUIT);
    }
    int frames = 0;
    bool sawBack = false;
};

void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode place, Uint16 mod = 0, Uint8 repeat = 0)
{
    SDL_Event e {};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = place;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

// Types on the keyboard from inside the loop and keeps what the game saw: letters, and the P key.
class Typist : public platform::AppObject {
public:
    std::string_view TypeName() const override { return "Typist"; }
    void Start() override { StartRoutine(EveryFrame()); }
    platform::TimedRoutine EveryFrame()
    {
        for (;;)
            co_await platform::NextFrame();
    }
    void Update() override
    {
        ++frames;
        typed += platform::Input::Typed();
        pDowns += platform::Input::GetKeyDown(platform::Key::P);
        pUps += platform::Input::GetKeyUp(platform::Key::P);
        spaces += platform::Input::GetKeyDown(platform::Key::Space);
        if (frames == 3) {
            PushKey(SDL_KEYDOWN, SDLK_t, SDL_SCANCODE_T);
            PushKey(SDL_KEYDOWN, SDLK_t, SDL_SCANCODE_T, 0, 1); // Held: one letter.
            PushKey(SDL_KEYUP, SDLK_t, SDL_SCANCODE_T);
            PushKey(SDL_KEYDOWN, 0x0444, SDL_SCANCODE_A); // A Russian layout's key on the US A.
            PushKey(SDL_KEYUP, 0x0444, SDL_SCANCODE_A);
            PushKey(SDL_KEYDOWN, SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL); // A shortcut types nothing.
            PushKey(SDL_KEYUP, SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL);
            PushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
            PushKey(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE);
            // Nothing takes a P yet: the P key, down and up.
            PushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P);
            PushKey(SDL_KEYUP, SDLK_p, SDL_SCANCODE_P);
        }
        if (frames == 5) {
            // Now a P is taken: it types, and its release is no P key either.
            platform::Input::SetLetterTaker([](char letter) { return letter == 'p'; });
            PushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P);
        }
        if (frames == 7) {
            // The taker goes while P is held: the press was a letter, so its release stays one too.
            platform::Input::SetLetterTaker(nullptr);
            PushKey(SDL_KEYUP, SDLK_p, SDL_SCANCODE_P);
        }
        if (frames == 9)
            Push(SDL_QUIT);
    }
    int frames = 0;
    std::string typed;
    int pDowns = 0, pUps = 0, spaces = 0;
};

// Waits half a second of game time, then ends the game.
class Sleeper : public platform::AppObject {
public:
    std::string_view TypeName() const override { return "Sleeper"; }
    void Start() override { StartRoutine(WaitThenEnd()); }
    void Update() override { ++frames; }
    platform::TimedRoutine WaitThenEnd()
    {
        co_await platform::WaitSeconds(0.5);
        endedAt = platform::GameTime::Time();
        app::TheEngine()->End();
    }
    int frames = 0;
    double endedAt = -1;
};

class DesktopLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseHeadlessDrivers();
        platform::GameTime::Reset();
        platform::Input::Reset();
        engine = std::make_unique<app::Engine>();
        app::SetTheEngine(engine.get());
    }
    void TearDown() override
    {
        app::SetTheEngine(nullptr);
        engine.reset();
    }
    DesktopOptions Options() const
    {
        DesktopOptions o;
        o.assets = AssetLocator({ LETTERLOOM_FIXTURES_DIR, LETTERLOOM_ASSETS_DIR });
        o.endAfterSeconds = 10; // A safety net: each test ends its run itself.
        return o;
    }
    std::unique_ptr<app::Engine> engine;
};

TEST_F(DesktopLoop, MouseTapsKeysAndClosingReachTheGame)
{
    ui::Node* screen = engine->OverlayRoot().AddChild(fixture::BuildFixtureScreen());
    int taps = 0;
    screen->Find("playButton")->button->onClick.Subscribe([&](ui::Node*) { ++taps; });
    auto* player = static_cast<Player*>(engine->AddAppObject(std::make_unique<Player>()));
    std::string error;
    DesktopOptions options = Options();
    options.width = 900;
    EXPECT_EQ(RunDesktop(*engine, error, options), 0) << error;
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(player->sawBack);
    EXPECT_TRUE(engine->HasEnded()); // Closing the window ends the game.
    EXPECT_LT(player->frames, 20);
}

TEST_F(DesktopLoop, LetterKeysTypeAndPIsThePKeyWhereNothingTakesIt)
{
    auto* typist = static_cast<Typist*>(engine->AddAppObject(std::make_unique<Typist>()));
    std::string error;
    EXPECT_EQ(RunDesktop(*engine, error, Options()), 0) << error;
    EXPECT_TRUE(platform::Input::HasKeyboard()); // The information popup then shows the key map.
    EXPECT_EQ(typist->typed, "tap");
    EXPECT_EQ(typist->pDowns, 1);
    EXPECT_EQ(typist->pUps, 1);
    EXPECT_EQ(typist->spaces, 1);
}

TEST_F(DesktopLoop, WithNoDisplayItSaysSoInsteadOfRunningUnseen)
{
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // Only where SDL would fall back to a driver that shows nothing (a console may have a real one).
    ASSERT_EQ(SDL_VideoInit(nullptr), 0) << SDL_GetError();
    const std::string fallback = SDL_GetCurrentVideoDriver();
    SDL_VideoQuit();
    if (fallback != "offscreen" && fallback != "dummy")
        GTEST_SKIP() << "SDL finds the display driver '" << fallback << "' here";

    auto* sleeper = static_cast<Sleeper*>(engine->AddAppObject(std::make_unique<Sleeper>()));
    std::string error;
    EXPECT_EQ(RunDesktop(*engine, error, Options()), 1);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(sleeper->frames, 0);
}

TEST_F(DesktopLoop, IdleSleepsUntilTheNextDeadline)
{
    auto* sleeper = static_cast<Sleeper*>(engine->AddAppObject(std::make_unique<Sleeper>()));
    Uint64 start = SDL_GetTicks64();
    std::string error;
    EXPECT_EQ(RunDesktop(*engine, error, Options()), 0) << error;
    double seconds = double(SDL_GetTicks64() - start) / 1000;
    EXPECT_GE(sleeper->endedAt, 0.5);
    EXPECT_GE(seconds, 0.45);
    // Frame by frame, half a second is 30 frames; waiting for the deadline takes a handful.
    EXPECT_LT(sleeper->frames, 15);
}

// Posts work to the main thread from a thread of its own a moment after its start; the work ends the
// game. Nothing else is scheduled, so only the posting can wake the loop.
class Poster : public platform::AppObject {
public:
    ~Poster() override
    {
        if (worker.joinable())
            worker.join();
    }
    std::string_view TypeName() const override { return "Poster"; }
    void Start() override
    {
        worker = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            platform::PostToMainThread([this] {
                ranAfter = double(SDL_GetTicks64() - startedAt) / 1000;
                app::TheEngine()->End();
            });
        });
    }
    void Update() override { ++frames; }
    Uint64 startedAt = SDL_GetTicks64();
    double ranAfter = -1;
    int frames = 0;
    std::thread worker;
};

// Counts its frames and schedules nothing.
class FrameCounter : public platform::AppObject {
public:
    std::string_view TypeName() const override { return "FrameCounter"; }
    void Update() override { ++frames; }
    int frames = 0;
};

TEST_F(DesktopLoop, IdleWithNothingScheduledRunsNoFrames)
{
    auto* counter = static_cast<FrameCounter*>(engine->AddAppObject(std::make_unique<FrameCounter>()));
    std::string error;
    DesktopOptions options = Options();
    options.endAfterSeconds = 3;
    EXPECT_EQ(RunDesktop(*engine, error, options), 0) << error;
    // The first frames settle the start and the window's own events; after them the loop sleeps to the
    // end of the run, unpolled (a poll four times a second would add a dozen frames).
    EXPECT_LE(counter->frames, 8);
}

TEST_F(DesktopLoop, WorkPostedFromAnotherThreadWakesTheIdleLoop)
{
    auto* poster = static_cast<Poster*>(engine->AddAppObject(std::make_unique<Poster>()));
    std::string error;
    DesktopOptions options = Options();
    options.endAfterSeconds = 5;
    EXPECT_EQ(RunDesktop(*engine, error, options), 0) << error;
    EXPECT_TRUE(engine->HasEnded());
    EXPECT_GE(poster->ranAfter, 0.29);
    EXPECT_LT(poster->ranAfter, 1.5); // Woken by the posting, not by the end of the run.
    EXPECT_LT(poster->frames, 10);
}

// Opens a link at its start with an opener that fails a moment later, and collects finished openers
// once a frame as the stand-ins do. Nothing else is scheduled: only the opener's end can wake the loop.
class FailingLink : public platform::AppObject {
public:
    explicit FailingLink(std::string opener)
        : links(platform::LinkOpener::Mode::Open, std::move(opener))
    {
    }
    ~FailingLink() override { links.onFailure = nullptr; }
    std::string_view TypeName() const override { return "FailingLink"; }
    void Start() override
    {
        links.onFailure = [this](const std::string& url) {
            failed = url;
            reportedAfter = double(SDL_GetTicks64() - startedAt) / 1000;
            runningThen = links.RunningChildren();
        };
        startedAt = SDL_GetTicks64();
        opened = links.Open("https://store.example/rate");
    }
    void Update() override
    {
        links.ReapChildren();
        if (!failed.empty())
            app::TheEngine()->End();
    }
    platform::LinkOpener links;
    Uint64 startedAt = 0;
    bool opened = false;
    std::string failed;
    double reportedAfter = -1;
    std::size_t runningThen = 99;
};

TEST_F(DesktopLoop, AnOpenerThatEndsWakesTheIdleLoopAndIsReapedAtOnce)
{
    testsupport::TempDir scratch { "letterloom-loop" };
    const auto opener = std::filesystem::path(scratch.path) / "opener";
    std::ofstream(opener) << "#!/bin/sh\nsleep 0.3\nexit 3\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    auto* link
        = static_cast<FailingLink*>(engine->AddAppObject(std::make_unique<FailingLink>(opener.string())));
    std::string error;
    DesktopOptions options = Options();
    options.endAfterSeconds = 5;
    EXPECT_EQ(RunDesktop(*engine, error, options), 0) << error;
    EXPECT_TRUE(link->opened);
    EXPECT_EQ(link->failed, "https://store.example/rate");
    // Reported as the opener ends, with no input, not at the end of the run; and no longer a child.
    EXPECT_GE(link->reportedAfter, 0.29);
    EXPECT_LT(link->reportedAfter, 1.5);
    EXPECT_EQ(link->runningThen, 0u);
    platform::DiscardPostedWork();
}

// Plays the screen's music with an effect over it, switches the sound off (the music stops) and, after
// a while of nothing playing, on again; it notes whether the sound device was open meanwhile.
class SoundSwitcher : public platform::AppObject {
public:
    explicit SoundSwitcher(SdlAudio& a)
        : audio(a)
    {
    }
    std::string_view TypeName() const override { return "SoundSwitcher"; }
    void Start() override { StartRoutine(Switch()); }
    platform::TimedRoutine Switch()
    {
        auto& source = audio.ScreenSource();
        audio.OnScreenLoaded("MainMenu");
        source.SetMusic("fixture_beep");
        source.Play();
        source.PlayOneShot("fixture_beep");
        co_await platform::WaitSeconds(0.2);
        openWhilePlaying = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        source.Stop(); // The sound switched off.
        co_await platform::WaitSeconds(0.8); // The effect has played out.
        openWhileOff = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        source.Play(); // Switched on again.
        musicAgain = Mix_PlayingMusic() != 0;
        app::TheEngine()->End();
    }
    SdlAudio& audio;
    bool openWhilePlaying = false;
    bool openWhileOff = true;
    bool musicAgain = false;
};

TEST_F(DesktopLoop, TheSoundDeviceClosesWhileNothingPlaysAndReopensForMusic)
{
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio(AssetLocator({ LETTERLOOM_FIXTURES_DIR }));
    ASSERT_FALSE(audio.IsMuted());
    auto* switcher
        = static_cast<SoundSwitcher*>(engine->AddAppObject(std::make_unique<SoundSwitcher>(audio)));
    std::string error;
    DesktopOptions options = Options();
    options.audio = &audio;
    EXPECT_EQ(RunDesktop(*engine, error, options), 0) << error;
    EXPECT_TRUE(switcher->openWhilePlaying);
    // With nothing to play, no device and no mixing thread keep an idle game awake.
    EXPECT_FALSE(switcher->openWhileOff);
    EXPECT_TRUE(switcher->musicAgain);
    EXPECT_FALSE(audio.IsMuted());
}

// Presses F11 once the window is up, then closes the window.
class FullScreenPresser : public platform::AppObject {
public:
    explicit FullScreenPresser(bool press)
        : press(press)
    {
    }
    std::string_view TypeName() const override { return "FullScreenPresser"; }
    void Start() override { StartRoutine(PressThenClose()); }
    platform::TimedRoutine PressThenClose()
    {
        co_await platform::NextFrame();
        if (press) {
            Push(SDL_KEYDOWN, 0, 0, SDLK_F11);
            Push(SDL_KEYUP, 0, 0, SDLK_F11);
        }
        co_await platform::NextFrame();
        co_await platform::NextFrame();
        Push(SDL_QUIT);
    }
    bool press;
};

TEST_F(DesktopLoop, ClosingRemembersThePlacementAndF11TogglesFullScreen)
{
    platform::MemoryPreferenceStore prefs;
    DesktopOptions options = Options();
    options.prefs = &prefs;
    options.width = 500; // Within the dummy display's 1024 x 768.
    options.height = 700;
    std::string error;
    engine->AddAppObject(std::make_unique<FullScreenPresser>(true));
    EXPECT_EQ(RunDesktop(*engine, error, options), 0) << error;
    EXPECT_TRUE(engine->HasEnded());
    // The windowed size is what full screen returns to, and the next launch opens full screen.
    EXPECT_EQ(prefs.GetInt(windowkeys::Width), 500);
    EXPECT_EQ(prefs.GetInt(windowkeys::Height), 700);
    EXPECT_TRUE(prefs.GetInt(windowkeys::X).has_value());
    EXPECT_EQ(prefs.GetInt(windowkeys::FullScreen), 1);

    // A second launch opens as the first one closed; F11 goes back to the window.
    TearDown();
    SetUp();
    engine->AddAppObject(std::make_unique<FullScreenPresser>(true));
    options.width = 450;
    options.height = 800;
    EXPECT_EQ(RunDesktop(*engine, error, options), 0) << error;
    EXPECT_EQ(prefs.GetInt(windowkeys::FullScreen), 0);
    EXPECT_EQ(prefs.GetInt(windowkeys::Width), 500); // Remembered, not the default.
    EXPECT_EQ(prefs.GetInt(windowkeys::Height), 700);
}

TEST_F(DesktopLoop, AWindowRememberedLargerThanTheDisplayOpensWithinIt)
{
    // 16,384 square would take over a gigabyte, and be remembered again at the end.
    platform::MemoryPreferenceStore prefs;
    prefs.SetInt(windowkeys::Width, 16384);
    prefs.SetInt(windowkeys::Height, 16384);
    prefs.SetInt(windowkeys::X, 0);
    prefs.SetInt(windowkeys::Y, 0);
    DesktopOptions options = Options();
    options.prefs = &prefs;
    std::string error;
    engine->AddAppObject(std::make_unique<FullScreenPresser>(false));
    EXPECT_EQ(RunDesktop(*engine, error, options), 0) << error;
    EXPECT_EQ(prefs.GetInt(windowkeys::Width), 1024); // The dummy display.
    EXPECT_EQ(prefs.GetInt(windowkeys::Height), 768);
}

} // namespace
