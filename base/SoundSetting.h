#pragma once
// The saved sound setting: "Sound" holds 1 for sound on and 0 for off, and it is the game's global
// volume from launch on, whether or not the settings panel is ever opened. Under it, "MusicVolume"
// and "EffectsVolume" (0 to 1, 1 unless saved) set the music's and the effects' volumes.
#include <string>

#include "base/SavedKeys.h"

namespace gunman {

class SoundSetting {
public:
    static inline const std::string SOUND = SavedKeys::kSound.str();
    static inline const std::string MUSIC_VOLUME = SavedKeys::kMusicVolume.str();
    static inline const std::string EFFECTS_VOLUME = SavedKeys::kEffectsVolume.str();

    // The global volume from the saved value (1 only for a saved 1), and the music's and effects'
    // volumes from theirs. True when sound is on.
    static bool Apply();
};

} // namespace gunman
