/*
 * Plays sounds by table index, copying the entry's loop flag and volume onto one of two sources,
 * music or effects, before starting it. A bad index or an unset source is logged and nothing
 * plays. Pausing and resuming go through the listener, not the sources.
 */
#include "game/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "base/SoundSetting.h"

GM_REGISTER_COMPONENT(AudioManager)

void AudioManager::Describe(gm::Fields& f) {
    f.Field("audio", audio).Field("musicSource", musicSource).Field("sfxSource", sfxSource);
}

const Audio* AudioManager::Entry(int index) const {
    // The signed test comes first, so -1 is refused before the cast to size_t could turn it into a
    // huge index; a table of 3 accepts 0 to 2.
    if (index < 0 || index >= static_cast<int>(audio.size())) {
        gm::Log::Errorf("AudioManager: no sound {} in a table of {}", index, audio.size());
        return nullptr;
    }
    return &audio[static_cast<size_t>(index)];
}

void AudioManager::Awake() {
    Singleton<AudioManager>::Awake();
    SoundSetting::Apply();
}

void AudioManager::PlayOneShot(int index) {
    const Audio* entry = Entry(index);
    gm::AudioSource* source = sfxSource.Get();
    // The lookup has already run, so a bad index together with an unset source logs both errors.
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
    source->clip = entry->sound;
    source->loop = entry->isloop;
    source->volume = entry->volume;
    source->Play();
}

void AudioManager::PauseAudio() { gm::AudioListener::SetPause(true); }

void AudioManager::ResumeAudio() { gm::AudioListener::SetPause(false); }
