// RecordingAudio.h — the headless sound service: plays nothing and writes what it would play to the journal.
#pragma once

#include "game/core/Audio.h"

#include <memory>
#include <string>

namespace headless {

// Journal lines (platform::TheJournal().sounds): "play CLIP" for a one-shot, "music SCREEN" each time a
// screen's music starts from its beginning, "stop" when it is stopped. Used by the headless backend;
// the lines are written whether or not the journal is recording.
class RecordingAudio : public platform::Audio {
public:
    RecordingAudio();
    ~RecordingAudio() override;

    platform::AudioSource& ScreenSource() override;
    void OnScreenLoaded(std::string_view name) override;

private:
    class Source;
    std::unique_ptr<Source> source;
};

} // namespace headless
