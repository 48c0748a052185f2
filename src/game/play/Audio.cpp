// Audio.cpp — the play screen's music and effects on its one source, and the sound switch.
#include "game/core/Audio.h"

#include "game/content/PrefKeys.h"
#include "game/core/PreferenceStore.h"
#include "game/play/NewGameManager.h"

namespace {

// A sound plays only while the stored "Sound" is exactly 1.
bool SoundOn(const platform::PreferenceStore* prefs) { return prefs && prefs->GetIntOr0(prefs::Sound) == 1; }

} // namespace

void NewGameManager::SetSoundButton()
{
    if (sound && sound->image)
        sound->image->picture = SoundOn(Prefs()) ? "UI_Icon_SoundOn" : "UI_Icon_SoundOff";
    PlayBgm();
}

void NewGameManager::PlayBgm()
{
    if (!audioSource)
        return;
    if (SoundOn(Prefs()))
        audioSource->Play();
    else
        audioSource->Stop();
}

void NewGameManager::StopAudio()
{
    if (audioSource)
        audioSource->Stop();
}

void NewGameManager::ToggleSound()
{
    // The click runs under the old setting: heard when switching off, silent when switching on.
    PlayButtonSound();
    StartRoutine(DelayLoadSound(0.1));
}

platform::TimedRoutine NewGameManager::DelayLoadSound(double seconds)
{
    co_await platform::WaitSeconds(seconds);
    if (auto* prefs = Prefs()) {
        if (prefs->GetIntOr0(prefs::Sound) != 0) {
            prefs->SetInt(prefs::Sound, 0);
            StopAudio();
        } else
            prefs->SetInt(prefs::Sound, 1);
    }
    SetSoundButton();
}

void NewGameManager::PlayEffect(const std::string& clip)
{
    if (!audioSource)
        return;
    if (SoundOn(Prefs()))
        audioSource->PlayOneShot(clip);
    else
        audioSource->Stop();
}

void NewGameManager::PlayButtonSound() { PlayEffect(buttonClick); }
void NewGameManager::PlayDropSound() { PlayEffect(dropSound); }
void NewGameManager::PlayRemoveSound() { PlayEffect(removeSound); }
void NewGameManager::PlayCorrectWordSound() { PlayEffect(correctWordSound); }
void NewGameManager::PlayWrongWordSound() { PlayEffect(wrongWordSound); }
void NewGameManager::PlayWellDoneSound() { PlayEffect(wonSound); }
