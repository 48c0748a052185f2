// AudioTest.cpp — the recorded sound lines of headless runs, and the mixer service muted and with a device,
// which it closes while nothing plays and opens again when needed.
#include "backends/desktop/SdlAudio.h"
#include "backends/headless/RecordingAudio.h"
#include "game/core/Journal.h"
#include "game/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

using namespace desktop;

namespace {

class Sounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::TheJournal().Clear();
        sink = platform::Log::AddSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override
    {
        platform::Log::RemoveSink(sink);
        platform::TheJournal().Clear();
        platform::TheJournal().recording = false;
    }
    int LogLines(std::string_view part) const
    {
        int n = 0;
        for (const auto& line : log)
            n += line.find(part) != std::string::npos;
        return n;
    }
    static AssetLocator Fixtures() { return AssetLocator({ LETTERLOOM_FIXTURES_DIR }); }

    int sink = 0;
    std::vector<std::string> log;
};

// The same calls on either service give the same journal and the same playing state.
void PlayAScene(platform::Audio& audio)
{
    audio.OnScreenLoaded("MainMenu");
    auto& source = audio.ScreenSource();
    source.SetMusic("fixture_beep");
    source.Play();
    source.PlayOneShot("dropSound");
    EXPECT_TRUE(source.IsPlaying());
    source.Play(); // From the beginning again.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    audio.OnScreenLoaded("GamePlay");
    EXPECT_FALSE(source.IsPlaying()); // The kept reference is the new screen's source.
    source.Play();
}

const std::vector<std::string> SceneLines
    = { "music MainMenu", "play dropSound", "music MainMenu", "stop", "music MainMenu", "music GamePlay" };

TEST_F(Sounds, HeadlessRecordsEveryCall)
{
    headless::RecordingAudio audio;
    PlayAScene(audio);
    EXPECT_EQ(platform::TheJournal().sounds, SceneLines);
}

TEST_F(Sounds, WithoutADeviceTheMixerRunsMutedWithOneLine)
{
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::TheJournal().recording = true;
    SdlAudio audio(Fixtures());
    EXPECT_TRUE(audio.IsMuted());
    PlayAScene(audio);
    audio.SetPaused(true);
    audio.SetPaused(false);
    EXPECT_EQ(platform::TheJournal().sounds, SceneLines);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("the game runs muted"), std::string::npos) << log[0];
}

TEST_F(Sounds, MixerPlaysMusicAndEffectsAndSilencesBadClips)
{
    SdlAudio audio(Fixtures()); // The dummy driver: a device that plays into nothing.
    ASSERT_FALSE(audio.IsMuted());
    audio.OnScreenLoaded("GamePlay");
    auto& source = audio.ScreenSource();
    source.SetMusic("fixture_beep");
    source.Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    source.PlayOneShot("fixture_beep");
    EXPECT_GE(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1); // An effect does not stop the music.
    audio.SetPaused(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.SetPaused(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    source.Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(platform::TheJournal().sounds.empty()); // Not recording.

    for (int i = 0; i < 2; ++i) {
        source.PlayOneShot("nowhere");
        source.PlayOneShot("sounds/fixture_broken.ogg");
    }
    source.SetMusic("nowhere");
    source.Play();
    EXPECT_TRUE(source.IsPlaying()); // Silence, but the game sees its music playing.
    EXPECT_EQ(LogLines("'nowhere' not found"), 1);
    EXPECT_EQ(LogLines("'sounds/fixture_broken.ogg' does not load"), 1);
    audio.OnScreenLoaded("MainMenu");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(Sounds, TheDeviceClosesOnlyWhenNothingSoundsAndOpensAgainForEither)
{
    SdlAudio audio(Fixtures());
    ASSERT_TRUE(audio.IsDeviceOpen());
    audio.OnScreenLoaded("GamePlay");
    auto& source = audio.ScreenSource();
    source.SetMusic("fixture_beep");
    source.Play();
    EXPECT_FALSE(audio.ReleaseWhenQuiet()); // Music keeps it, paused too: it resumes where it was.
    audio.SetPaused(true);
    EXPECT_FALSE(audio.ReleaseWhenQuiet());
    EXPECT_TRUE(audio.IsDeviceOpen());
    audio.SetPaused(false);

    source.Stop();
    source.PlayOneShot("fixture_beep");
    EXPECT_TRUE(audio.ReleaseWhenQuiet()); // An effect plays out first; the loop looks again soon.
    EXPECT_TRUE(audio.IsDeviceOpen());
    Mix_HaltChannel(-1); // As if it had ended.
    EXPECT_FALSE(audio.ReleaseWhenQuiet());
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u); // No audio thread or device watcher is left.

    source.PlayOneShot("fixture_beep"); // An effect opens it again and plays.
    EXPECT_TRUE(audio.IsDeviceOpen());
    EXPECT_GE(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);
    audio.ReleaseWhenQuiet();
    source.Play(); // So does the music, with its clip loaded afresh.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    source.Stop();
    audio.ReleaseWhenQuiet();

    audio.SetPaused(true); // In the background nothing opens it; it opens paused after.
    source.PlayOneShot("fixture_beep");
    EXPECT_FALSE(audio.IsDeviceOpen());
    source.Play();
    EXPECT_TRUE(audio.IsDeviceOpen());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.SetPaused(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(LogLines("Audio:"), 0);
}

TEST_F(Sounds, ADeviceThatDoesNotOpenAgainMutesWithOneLine)
{
    SdlAudio audio(Fixtures());
    auto& source = audio.ScreenSource();
    audio.OnScreenLoaded("MainMenu");
    source.SetMusic("fixture_beep");
    ASSERT_FALSE(audio.ReleaseWhenQuiet());
    ASSERT_FALSE(audio.IsDeviceOpen());
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1); // The sound server went away meanwhile.
    platform::TheJournal().recording = true;
    source.Play();
    source.PlayOneShot("fixture_beep");
    source.Play();
    EXPECT_TRUE(audio.IsMuted());
    EXPECT_TRUE(source.IsPlaying()); // The game goes on as with no device from the start.
    EXPECT_EQ(platform::TheJournal().sounds,
        (std::vector<std::string> { "music MainMenu", "play fixture_beep", "music MainMenu" }));
    ASSERT_EQ(LogLines("Audio:"), 1);
    EXPECT_EQ(LogLines("the game runs muted"), 1);
    EXPECT_FALSE(audio.LeaveDeviceToProcessEnd()); // Nothing is left open at the end.
}

} // namespace
