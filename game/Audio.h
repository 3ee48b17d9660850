#pragma once
// One entry of the sound table: the clip, the volume to play it at, and whether it loops.
#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"

namespace gunman {

class Audio {
public:
    gm::AudioClipPtr sound;
    float volume = 1;
    bool isloop = false;

    void Describe(gm::Fields& f) { f.Field("sound", sound).Field("volume", volume).Field("isloop", isloop); }
};

} // namespace gunman
