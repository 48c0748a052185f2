// AudioTest.cpp — the recorded sound lines of headless runs, and the mixer service muted and with a device.
#include "platform/Journal.h"
#include "platform/Log.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/headless/RecordingAudio.h"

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

} // namespace
