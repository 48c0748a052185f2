// Audio.h — one sound source per screen: its music clip, play, stop, and one-shot effects over it.
#pragma once

#include <string_view>

namespace platform {

// Clips are named by their file under sounds/ without extension ("dropSound"). A clip that cannot be
// loaded plays as silence with one log line. With no audio device the whole service is muted.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // The screen's music clip (loops). Play() starts it from its beginning.
    virtual void SetMusic(std::string_view clip) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // An effect over the music; it does not stop the music and is not stopped by Stop().
    virtual void PlayOneShot(std::string_view clip) = 0;
};

class Audio {
public:
    virtual ~Audio() = default;
    // The source of the current screen (one per screen; replaced when a screen loads).
    virtual AudioSource& ScreenSource() = 0;
    // Frame loop only: a new screen `name` was loaded.
    virtual void OnScreenLoaded(std::string_view name) = 0;
};

} // namespace platform
