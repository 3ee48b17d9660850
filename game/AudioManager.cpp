/*
 * Plays sounds by table index through two sources, one for music and one for effects. Entry turns
 * the index into a table row, and a null row or an unset source ends the call before anything is
 * changed. Otherwise the row's volume and loop flag are copied to the source on the way to playing
 * its clip.
 */
#include "game/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "base/SoundIndex.h"
#include "engine/ui/Button.h"
#include "base/SoundSetting.h"

namespace gunman {

GM_REGISTER_COMPONENT(AudioManager)

void AudioManager::Describe(gm::Fields& f) {
    f.Field("audio", audio).Field("musicSource", musicSource).Field("sfxSource", sfxSource).Field("music", music);
}

const Audio* AudioManager::Entry(int index) const {
    // With three entries, 0 to 2 pass, while -1 and 3 are logged and give null.
    if (index < 0 || index >= static_cast<int>(audio.size())) {
        gm::Log::Errorf("AudioManager: no sound {} in a table of {}", index, audio.size());
        return nullptr;
    }
    return &audio[static_cast<size_t>(index)];
}

void AudioManager::Awake() {
    Singleton<AudioManager>::Awake();
    SoundSetting::Apply();
    // The manager is looked up at each click, so the shared hook keeps no pointer to one that is
    // gone. The size test keeps a table too short for a click entry silent instead of logging an
    // error per click.
    gm::Button::clickSound = [] {
        if (AudioManager* manager = Instance(); manager && manager->audio.size() > SoundIndex::Click)
            manager->PlayOneShot(SoundIndex::Click);
    };
}

void AudioManager::Start() {
    // A negative index stops here because Entry would log it as an error.
    if (music >= 0) PlayMusic(music);
}

void AudioManager::PlayOneShot(int index) {
    const Audio* entry = Entry(index);
    gm::AudioSource* source = sfxSource.Get();
    if (!entry || !source) {
        if (!source) gm::Log::Error("AudioManager: sfxSource is not set");
        return;
    }
    source->loop = entry->isloop;
    source->volume = entry->volume;
    source->PlayOneShot(entry->sound);
}

void AudioManager::PlayMusic(int index) {
    const Audio* entry = Entry(index);
    gm::AudioSource* source = musicSource.Get();
    if (!entry || !source) {
        if (!source) gm::Log::Error("AudioManager: musicSource is not set");
        return;
    }
    // The saved music volume applies to the music group the source plays in (base/SoundSetting).
    source->volume = entry->volume;
    // Clips are compared, not indexes, so another entry with the same clip changes the volume
    // without restarting the music.
    if (source->clip == entry->sound && source->isPlaying()) return;
    source->clip = entry->sound;
    source->loop = entry->isloop;
    source->Play();
}

void AudioManager::PauseAudio() { gm::AudioListener::SetPause(true); }

void AudioManager::ResumeAudio() { gm::AudioListener::SetPause(false); }

} // namespace gunman
