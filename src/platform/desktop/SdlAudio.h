// SdlAudio.h — the desktop sound service over SDL_mixer: a looping music clip per screen and effects.
#pragma once

#include "platform/Audio.h"
#include "platform/desktop/AssetLocator.h"

#include <map>
#include <memory>
#include <set>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

// Clips are sounds/<clip>.ogg, else sounds/<clip>.wav (a name with an extension is a path as it stands),
// loaded on first use and kept. A clip that does not load is one log line and silence. Without a sound
// device the whole service is muted (one log line) and otherwise behaves the same, IsPlaying included.
// While the journal records, it gets the same lines as the headless service.
class SdlAudio : public platform::Audio {
public:
    explicit SdlAudio(AssetLocator assets = AssetLocator());
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    platform::AudioSource& ScreenSource() override;
    void OnScreenLoaded(std::string_view name) override;

    bool IsMuted() const { return muted; }
    // The background rule: everything pauses while the game is stopped, and resumes where it was.
    void SetPaused(bool paused);
    // The game has ended: the music and every effect stop at once, so the device has nothing left to
    // play out while the game closes, and nothing plays after this.
    void Silence();
    // For the very end of the process, after Silence(): the destructor will leave the device open for
    // the system to close with the process, because closing it waits out SDL's own sleeps (its mixing
    // thread and the ALSA output each wait two buffers, ALSA's device watcher up to 0.1 s). The process
    // must then end with std::_Exit once this object is gone, never by returning from main: exit
    // handlers would run beside SDL's mixing thread. False (and nothing changes) when muted.
    bool LeaveDeviceToProcessEnd();

private:
    class Source;
    friend class Source;

    std::optional<std::string> Locate(std::string_view clip);
    Mix_Music* Music(std::string_view clip);
    Mix_Chunk* Effect(std::string_view clip);
    void Missing(std::string_view clip, const std::string& why);

    AssetLocator assets;
    bool muted = true;
    bool paused = false;
    bool silenced = false;
    bool leaveDeviceOpen = false;
    std::unique_ptr<Source> source;
    std::map<std::string, Mix_Music*, std::less<>> music;
    std::map<std::string, Mix_Chunk*, std::less<>> effects;
    std::set<std::string, std::less<>> reported;
};

} // namespace desktop
