#pragma once
// The saved sound setting: "Sound" holds 1 for sound on and 0 for off, and it is the game's global
// volume from launch on, whether or not the settings panel is ever opened.
#include <string>

class SoundSetting {
public:
    static inline const std::string SOUND = "Sound";

    // The global volume from the saved value: 1 only for a saved 1. True when sound is on.
    static bool Apply();
};
