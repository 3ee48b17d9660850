#pragma once
// A component that plays clips. Its volume, pitch and mute apply to everything it is playing, the
// one-shots included, and changes reach sounds already under way (the sound player sets the volume
// of the next effect and the ones still ringing follow it).
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace gm {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed, 0..3
    bool loop = false;
    bool playOnAwake = true;  // plays clip whenever the source is activated
    bool mute = false;
    bool music = false;  // under the music's volume; every other source is under the effects' one

    // Starts clip from its beginning, replacing what Play started before (one-shots go on).
    void Play();
    // Stops everything the source plays.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever the source plays, at the source's volume x volumeScale.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    // The clip that Play started is sounding (not when paused, not after its end unless looping).
    bool isPlaying() const;
    // Seconds into the clip that Play started.
    float time() const;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Hands the current settings to the mixer; the audio service does it once a frame, so field
    // writes reach the voices without a setter.
    void SyncToMixer() const;

private:
    bool CanPlay(const char* what) const;
    uint64_t mainVoice_ = 0;
    bool paused_ = false;
};

} // namespace gm
