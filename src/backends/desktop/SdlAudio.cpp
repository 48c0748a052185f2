// SdlAudio.cpp — opening the mixer (or running muted), clip loading and the screen's source.
#include "backends/desktop/SdlAudio.h"

#include "game/core/Journal.h"
#include "game/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace desktop {

namespace {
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
        for (std::filesystem::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind("pcm", 0) == 0)
                return true;
        return false;
    }

    bool HasExtension(std::string_view name)
    {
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
        if (playing && audio.open)
            Mix_HaltMusic(); // The old screen's music ends with it.
        screen = name;
        clip.clear();
        playing = false;
    }

    void SetMusic(std::string_view c) override { clip = c; }

    void Play() override
    {
        playing = true;
        Record("music " + screen);
        if (audio.muted || audio.silenced || clip.empty() || !audio.EnsureOpen())
            return;
        Mix_HaltMusic();
        if (Mix_Music* m = audio.Music(clip)) {
            if (Mix_PlayMusic(m, -1) != 0)
                audio.Missing(clip, std::string("does not play: ") + Mix_GetError());
            else if (audio.paused)
                Mix_PauseMusic(); // Started in the background, it is heard when the game comes back.
        }
    }

    void Stop() override
    {
        playing = false;
        Record("stop");
        if (audio.open)
            Mix_HaltMusic();
    }

    bool IsPlaying() const override { return playing; }

    void PlayOneShot(std::string_view c) override
    {
        Record("play " + std::string(c));
        if (audio.muted || audio.paused || audio.silenced || !audio.EnsureOpen())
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

SdlAudio::SdlAudio(AssetLocator a)
    : assets(std::move(a))
    , source(std::make_unique<Source>(*this))
{
    if (!SoundOutputPossible()) {
        platform::Log::Warn(
            "Audio: no sound device (no sound card or sound server found); the game runs muted");
        return;
    }
    muted = !OpenDevice();
}

SdlAudio::~SdlAudio()
{
    if (open) {
        Silence();
        if (leaveDeviceOpen)
            return; // The system closes the device and frees the clips with the process.
        CloseDevice();
    }
    if (mixerStarted)
        Mix_Quit();
}

bool SdlAudio::OpenDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::Warn(
            std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs muted");
        return false;
    }
    if (!mixerStarted) {
        Mix_Init(MIX_INIT_OGG);
        mixerStarted = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        platform::Log::Warn(
            std::string("Audio: no sound device (") + Mix_GetError() + "); the game runs muted");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    if (paused) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    }
    open = true;
    return true;
}

bool SdlAudio::EnsureOpen()
{
    if (open)
        return true;
    if (muted)
        return false;
    muted = !OpenDevice();
    return open;
}

void SdlAudio::CloseDevice()
{
    // Clips hold samples in the device's format, so they go with it and load again on their next use.
    for (auto& [name, m] : music)
        if (m)
            Mix_FreeMusic(m);
    for (auto& [name, chunk] : effects)
        if (chunk)
            Mix_FreeChunk(chunk);
    music.clear();
    effects.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO); // Its device watcher too, which would wake the game as well.
    open = false;
}

bool SdlAudio::ReleaseWhenQuiet()
{
    if (!open || leaveDeviceOpen)
        return false;
    if (Mix_PlayingMusic())
        return false;
    if (Mix_Playing(-1) > 0)
        return !paused; // Paused effects wait for the game to come back; sounding ones end soon.
    CloseDevice();
    return false;
}

platform::AudioSource& SdlAudio::ScreenSource() { return *source; }

void SdlAudio::OnScreenLoaded(std::string_view name) { source->Reset(name); }

void SdlAudio::SetPaused(bool on)
{
    if (on == paused)
        return;
    paused = on;
    if (!open)
        return; // Opened again, it starts paused.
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
    if (silenced)
        return;
    silenced = true;
    if (!open)
        return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
}

bool SdlAudio::LeaveDeviceToProcessEnd()
{
    if (!open)
        return false;
    Silence();
    leaveDeviceOpen = true;
    return true;
}

void SdlAudio::Missing(std::string_view clip, const std::string& why)
{
    if (reported.insert(std::string(clip)).second)
        platform::Log::Warn("Audio: clip '" + std::string(clip) + "' " + why + "; it plays as silence");
}

std::optional<std::string> SdlAudio::Locate(std::string_view clip)
{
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
    music.emplace(std::string(clip), loaded);
    return loaded;
}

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
