/*
 * Pushes the saved sound settings to the audio listener; switching sound off zeroes only the
 * global volume, so the music and effects levels stay as saved.
 */
#include "base/SoundSetting.h"

#include "base/SavedSetting.h"
#include "engine/audio/AudioListener.h"
#include "engine/prefs/PlayerPrefs.h"

namespace gunman {

bool SoundSetting::Apply() {
    const bool on = gm::PlayerPrefs::GetInt(SOUND, 1) == 1;
    gm::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    gm::AudioListener::SetMusicVolume(SavedSetting::Level(MUSIC_VOLUME, 1));
    gm::AudioListener::SetEffectsVolume(SavedSetting::Level(EFFECTS_VOLUME, 1));
    return on;
}

} // namespace gunman
