/*
 * Plays clips through the mixer: the component's fields are clamped and copied into a channel
 * under its handle, and voices started with that handle follow the channel. Play keeps the id of
 * one main voice in mainVoice_, with 0 for none, while one-shots are started and not tracked.
 * Enabling registers with the scene's service, which repeats the sync each frame, and disabling
 * stops the voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/internal/AudioService.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gm {
namespace {
// A non-finite value takes the fallback: volume becomes 0, pitch becomes 1.
float Clamped(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
} // namespace

void AudioSource::Describe(Fields& f) {
    f.Field("clip", clip).Field("volume", volume).Field("pitch", pitch).Field("loop", loop);
    f.Field("playOnAwake", playOnAwake).Field("mute", mute).Field("music", music);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warningf("Can not {} a disabled audio source ({})", what, gameObject() ? gameObject()->name : "");
    return false;
}

void AudioSource::SyncToMixer() const {
    AudioMixer::Channel c;
    c.volume = Clamped(volume, 0, 1, 0);
    c.pitch = Clamped(pitch, 0, 3, 1);
    c.mute = mute;
    c.music = music;
    c.loop = loop;
    c.paused = paused_;
    AudioMixer::Instance().SetChannel(Handle(), c);
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    AudioMixer& mixer = AudioMixer::Instance();
    // Only the main voice is replaced; running one-shots play on.
    if (mainVoice_) mixer.Stop(mainVoice_);
    mainVoice_ = 0;
    paused_ = false;
    if (!clip) return;  // a source with nothing to play stays quiet
    // The mixer works out the starting gain from the channel, so the channel must be current
    // first.
    SyncToMixer();
    mainVoice_ = mixer.Start(Handle(), gameObject()->name, clip, 1, false);
}

void AudioSource::Stop() {
    // Ends the one-shots as well as the main voice.
    AudioMixer::Instance().StopChannel(Handle());
    mainVoice_ = 0;
    paused_ = false;
    SyncToMixer();
}

void AudioSource::Pause() {
    // The pause sits on the channel, so it also holds one-shots in place, even those started while
    // paused.
    paused_ = true;
    SyncToMixer();
}

void AudioSource::UnPause() {
    paused_ = false;
    SyncToMixer();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!CanPlay("play a one-shot on")) return;
    SyncToMixer();
    AudioMixer::Instance().Start(Handle(), gameObject()->name, oneShot, Clamped(volumeScale, 0, 1e3f, 0), true);
}

// mainVoice_ keeps its id after the clip runs out, so the mixer is asked whether the voice still
// plays.
bool AudioSource::isPlaying() const { return mainVoice_ && !paused_ && AudioMixer::Instance().IsActive(mainVoice_); }

float AudioSource::time() const { return mainVoice_ ? static_cast<float>(AudioMixer::Instance().Position(mainVoice_)) : 0.0f; }

void AudioSource::OnEnable() {
    scene().Service<AudioService>().Add(*this);
    SyncToMixer();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* service = scene().FindService<AudioService>()) service->Remove(*this);
}

// Removes the channel that the sync in Stop leaves behind on disable.
void AudioSource::OnDestroy() { AudioMixer::Instance().RemoveChannel(Handle()); }

GM_REGISTER_COMPONENT(AudioSource)

} // namespace gm
