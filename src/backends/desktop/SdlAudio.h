// SdlAudio.h — the desktop sound service over SDL_mixer: a looping music clip per screen and effects.
#pragma once

#include "backends/desktop/AssetLocator.h"
#include "game/core/Audio.h"

#include <map>
#include <memory>
#include <set>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

// Clips are sounds/<clip>.ogg, else sounds/<clip>.wav (a name with an extension is a path as it stands),
// loaded on first use and kept while the device is open. A clip that does not load is one log line and
// silence. Without a sound device the whole service is muted (one log line) and otherwise behaves the
// same, IsPlaying included. While the journal records, it gets the same lines as the headless service.
// The device is open only while something can sound: the frame loop closes it when nothing plays
// (ReleaseWhenQuiet), since an open device's mixing thread wakes many times a second even for silence,
// and music or an effect opens it again. A device that cannot open again mutes the service, with the
// same one log line as at start.
class SdlAudio : public platform::Audio {
public:
    explicit SdlAudio(AssetLocator assets = AssetLocator());
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    platform::AudioSource& ScreenSource() override;
    void OnScreenLoaded(std::string_view name) override;

    bool IsMuted() const { return muted; }
    bool IsDeviceOpen() const { return open; }
    // Frame loop, before it sleeps: closes the device (and frees the clips, which belong to it) when no
    // music plays, not even paused, and no effect sounds. True while effects still play out over no
    // music: the loop should call again soon rather than sleep long with the device open.
    bool ReleaseWhenQuiet();
    // The background rule: everything pauses while the game is stopped, and resumes where it was.
    void SetPaused(bool paused);
    // The game has ended: the music and every effect stop at once, so the device has nothing left to
    // play out while the game closes, and nothing plays after this.
    void Silence();
    // For the very end of the process, after Silence(): the destructor will leave the device open for
    // the system to close with the process, because closing it waits out SDL's own sleeps (its mixing
    // thread and the ALSA output each wait two buffers, ALSA's device watcher up to 0.1 s). The process
    // must then end with std::_Exit once this object is gone, never by returning from main: exit
    // handlers would run beside SDL's mixing thread. False (and nothing changes) when muted or when the
    // device is closed.
    bool LeaveDeviceToProcessEnd();

private:
    class Source;
    friend class Source;

    // Opening and closing the device; a failure to open logs one line and mutes the service.
    bool OpenDevice();
    bool EnsureOpen();
    void CloseDevice();
    std::optional<std::string> Locate(std::string_view clip);
    Mix_Music* Music(std::string_view clip);
    Mix_Chunk* Effect(std::string_view clip);
    void Missing(std::string_view clip, const std::string& why);

    AssetLocator assets;
    bool muted = true;
    bool open = false; // The device, with SDL's audio and the mixer on it.
    bool mixerStarted = false; // Mix_Init, once.
    bool paused = false;
    bool silenced = false;
    bool leaveDeviceOpen = false;
    std::unique_ptr<Source> source;
    std::map<std::string, Mix_Music*, std::less<>> music;
    std::map<std::string, Mix_Chunk*, std::less<>> effects;
    std::set<std::string, std::less<>> reported;
};

} // namespace desktop
