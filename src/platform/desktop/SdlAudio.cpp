// SdlAudio.cpp — opening the mixer (or running muted), clip loading and the screen's source.
#include "platform/desktop/SdlAudio.h"

#include "platform/Journal.h"
#include "platform/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace desktop {

namespace {
    // Plays one looping music clip for the current screen and one-shot effects through SDL_mixer,
    // or stays muted when no device opens. Play, Stop and PlayOneShot on the Source write to the
    // journal first and only then look at the muted, paused and silenced flags of their owner, so
    // the journal reads the same with or without sound. A clip name goes through Locate to a file,
    // and the loaded result is kept in a map until the destructor frees it. Silence is one-way:
    // nothing clears its flag again.
    void Record(std::string line)
    {
        auto& journal = platform::TheJournal();
        if (journal.recording)
            journal.sounds.push_back(std::move(line));
    }

    // Whether this machine could have a sound output at all. Without one, SDL's ALSA probe makes the
    // sound library print its own errors on the terminal before it fails, so it is not even tried.
    bool SoundOutputPossible()
    {
        if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER") || SDL_getenv("AUDIODEV"))
            return true;
        std::error_code ec;
        if (const char* runtime = SDL_getenv("XDG_RUNTIME_DIR")) {
            std::filesystem::path dir(runtime);
            for (const char* server : { "pulse/native", "pipewire-0" })
                if (std::filesystem::exists(dir / server, ec))
                    return true;
        }
        // A missing or unreadable folder sets ec, so the loop ends at once and the answer is no.
        // Only playback and capture nodes, whose names start with "pcm", count; control or timer
        // nodes alone do not.
        for (std::filesystem::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind("pcm", 0) == 0)
                return true;
        return false;
    }

    bool HasExtension(std::string_view name)
    {
        // The dot must come after the last slash: "sounds/theme.ogg" has an extension,
        // "pack.v2/theme" has none.
        auto slash = name.rfind('/');
        auto dot = name.rfind('.');
        return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    }
}

class SdlAudio::Source : public platform::AudioSource {
public:
    explicit Source(SdlAudio& owner)
        : audio(owner)
    {
    }

    // The next screen's source is the same object, so a reference kept across a change never dangles.
    void Reset(std::string_view name)
    {
        // While muted the mixer was never opened, so no Mix_ call may be made.
        if (playing && !audio.muted)
            Mix_HaltMusic(); // The old screen's music ends with it.
        screen = name;
        clip.clear();
        playing = false;
    }

    void SetMusic(std::string_view c) override { clip = c; }

    void Play() override
    {
        // Set before the early return, so IsPlaying answers true even when muted, silenced or
        // without a clip.
        playing = true;
        Record("music " + screen);
        if (audio.muted || audio.silenced || clip.empty())
            return;
        // Halted before the lookup: if the new clip is missing or broken, the result is silence
        // and not the previous music playing on. The -1 below loops it without end.
        Mix_HaltMusic();
        if (Mix_Music* m = audio.Music(clip))
            if (Mix_PlayMusic(m, -1) != 0)
                audio.Missing(clip, std::string("does not play: ") + Mix_GetError());
    }

    void Stop() override
    {
        playing = false;
        Record("stop");
        if (!audio.muted)
            Mix_HaltMusic();
    }

    bool IsPlaying() const override { return playing; }

    void PlayOneShot(std::string_view c) override
    {
        Record("play " + std::string(c));
        // An effect asked for during a pause is dropped, not queued for the resume.
        if (audio.muted || audio.paused || audio.silenced)
            return;
        if (Mix_Chunk* chunk = audio.Effect(c))
            Mix_PlayChannel(-1, chunk, 0); // No free channel: this effect is skipped; the music goes on.
    }

private:
    SdlAudio& audio;
    std::string screen;
    std::string clip;
    bool playing = false;
};

// Muted starts out true and only the last line clears it, so each early return leaves a muted
// service that needs no cleanup.
SdlAudio::SdlAudio(AssetLocator a)
    : assets(std::move(a))
    , source(std::make_unique<Source>(*this))
{
    if (!SoundOutputPossible()) {
        platform::Log::Warn(
            "Audio: no sound device (no sound card or sound server found); the game runs muted");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::Warn(
            std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs muted");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        platform::Log::Warn(
            std::string("Audio: no sound device (") + Mix_GetError() + "); the game runs muted");
        // Undo in reverse order what was started above, because the destructor does nothing for a
        // muted service.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Sixteen effects can sound at once; a seventeenth is skipped.
    Mix_AllocateChannels(16);
    muted = false;
}

SdlAudio::~SdlAudio()
{
    if (muted)
        return;
    // Everything must stop before the clips are freed, and the clips must be freed before the
    // mixer closes.
    Silence();
    if (leaveDeviceOpen)
        return; // The system closes the device and frees the clips with the process.
    for (auto& [name, m] : music)
        if (m)
            Mix_FreeMusic(m);
    for (auto& [name, chunk] : effects)
        if (chunk)
            Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

platform::AudioSource& SdlAudio::ScreenSource() { return *source; }

void SdlAudio::OnScreenLoaded(std::string_view name) { source->Reset(name); }

void SdlAudio::SetPaused(bool on)
{
    if (on == paused)
        return;
    // Remembered even when muted.
    paused = on;
    if (muted)
        return;
    if (on) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

void SdlAudio::Silence()
{
    if (muted || silenced)
        return;
    silenced = true;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
}

bool SdlAudio::LeaveDeviceToProcessEnd()
{
    if (muted)
        return false;
    Silence();
    leaveDeviceOpen = true;
    return true;
}

void SdlAudio::Missing(std::string_view clip, const std::string& why)
{
    // The insert succeeds only the first time, so each clip name is logged once, whatever goes
    // wrong with it later.
    if (reported.insert(std::string(clip)).second)
        platform::Log::Warn("Audio: clip '" + std::string(clip) + "' " + why + "; it plays as silence");
}

std::optional<std::string> SdlAudio::Locate(std::string_view clip)
{
    // A name with an extension is looked up as it stands, with no folder added and no second
    // extension tried.
    if (HasExtension(clip)) {
        if (auto file = assets.Locate(clip))
            return file;
        Missing(clip, "not found");
        return std::nullopt;
    }
    for (const char* extension : { ".ogg", ".wav" })
        if (auto file = assets.Locate("sounds/" + std::string(clip) + extension))
            return file;
    Missing(clip, "not found (looked for sounds/" + std::string(clip) + ".ogg and .wav)");
    return std::nullopt;
}

Mix_Music* SdlAudio::Music(std::string_view clip)
{
    if (auto it = music.find(clip); it != music.end())
        return it->second;
    Mix_Music* loaded = nullptr;
    if (auto file = Locate(clip)) {
        loaded = Mix_LoadMUS(file->c_str());
        if (!loaded)
            Missing(clip, std::string("does not load: ") + Mix_GetError());
    }
    // A failure is stored as null too, so a bad clip costs one search and is not looked for at
    // each Play. The destructor skips these nulls.
    music.emplace(std::string(clip), loaded);
    return loaded;
}

// Works like Music, with its own map: the same name used as music and as an effect is loaded
// twice, since the mixer has separate types for them.
Mix_Chunk* SdlAudio::Effect(std::string_view clip)
{
    if (auto it = effects.find(clip); it != effects.end())
        return it->second;
    Mix_Chunk* loaded = nullptr;
    if (auto file = Locate(clip)) {
        loaded = Mix_LoadWAV(file->c_str());
        if (!loaded)
            Missing(clip, std::string("does not load: ") + Mix_GetError());
    }
    effects.emplace(std::string(clip), loaded);
    return loaded;
}

} // namespace desktop
