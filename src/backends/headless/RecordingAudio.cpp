// RecordingAudio.cpp — one recorded source per screen.
#include "backends/headless/RecordingAudio.h"

#include "game/core/Journal.h"

namespace headless {

class RecordingAudio::Source : public platform::AudioSource {
public:
    // A new screen's source: same object, so a reference kept across a screen change never dangles.
    void Reset(std::string_view name)
    {
        screen = name;
        music.clear();
        playing = false;
    }

    void SetMusic(std::string_view clip) override { music = clip; }
    void Play() override
    {
        playing = true;
        platform::TheJournal().sounds.push_back("music " + screen);
    }
    void Stop() override
    {
        playing = false;
        platform::TheJournal().sounds.push_back("stop");
    }
    bool IsPlaying() const override { return playing; }
    void PlayOneShot(std::string_view clip) override
    {
        platform::TheJournal().sounds.push_back("play " + std::string(clip));
    }

private:
    std::string screen;
    std::string music;
    bool playing = false;
};

RecordingAudio::RecordingAudio()
    : source(std::make_unique<Source>())
{
}

RecordingAudio::~RecordingAudio() = default;

platform::AudioSource& RecordingAudio::ScreenSource() { return *source; }

// The old screen's source ends with its screen, as its music does: no "stop" line, since the game
// did not stop it.
void RecordingAudio::OnScreenLoaded(std::string_view name) { source->Reset(name); }

} // namespace headless
