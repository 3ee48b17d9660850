#pragma once
// Where the mixer's sound goes: an audio device that pulls mixed samples on its own thread, or
// nothing at all (headless runs and tests), in which case the mixer moves its voices on in game time.
#include <string>

#include "engine/core/Object.h"

namespace gm {

// One Play or PlayOneShot as it started.
struct PlayRecord {
    std::string clip;        // the clip's name ("Hit")
    ObjectId source;         // the AudioSource that played it
    std::string sourceName;  // its game object's name
    float volume = 1;        // source volume x one-shot scale x global volume (0 when muted)
    float time = 0;          // game time
    bool oneShot = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool PullsSamples() const = 0;
    // Main thread, as a voice starts.
    virtual void OnPlay(const PlayRecord& record) {}
};

} // namespace gm
