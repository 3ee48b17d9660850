/*
 * Keeps the playing voices and the per-source channels under one mutex, and moves voices through
 * their clips in one of two ways. With a device open, Mix renders buffers and advances the
 * positions; without one, Update advances them by the frame's unscaled time. A finished or stopped
 * voice is only marked, and Update erases it later. Channels are looked up while mixing, so a
 * changed setting reaches voices already playing. AdvanceLocked, ChannelOf and GainOf expect the
 * caller to hold the mutex.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/internal/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace gm {

AudioMixer& AudioMixer::Instance() {
    static AudioMixer mixer;
    return mixer;
}

AudioMixer::AudioMixer() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioMixer::~AudioMixer() { CloseDevice(); }

void AudioMixer::SetChannel(ObjectId source, const Channel& channel) {
    std::lock_guard lock(mutex_);
    channels_[source.Key()] = channel;
}

void AudioMixer::RemoveChannel(ObjectId source) {
    std::lock_guard lock(mutex_);
    const uint64_t key = source.Key();
    channels_.erase(key);
    // Marked voices stay in the list until the next Update but are no longer heard.
    for (Voice& v : voices_)
        if (v.channel == key) v.ended = true;
}

uint64_t AudioMixer::Start(ObjectId source, const std::string& sourceName, AudioClipPtr clip, float volumeScale, bool oneShot) {
    PlayRecord record;
    uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        // The clip must not be null, as its name is read just below. A negative scale is raised to
        // 0.
        Voice v{id, source.Key(), source, std::move(clip), std::max(0.0f, volumeScale), oneShot};
        v.startFrame = Time::frameCount();
        record.clip = v.clip->name();
        // Uses the channel as it stands now, so a source has to set its channel before it starts a
        // voice.
        record.volume = GainOf(v, ChannelOf(v));
        voices_.push_back(std::move(v));
    }
    record.source = source;
    record.sourceName = sourceName;
    record.time = Time::time();
    record.oneShot = oneShot;
    // Called after the lock is released, so a backend that calls back into the mixer does not
    // deadlock.
    backend_->OnPlay(record);
    return id;
}

void AudioMixer::Stop(uint64_t voice) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.ended = true;
}

void AudioMixer::StopChannel(ObjectId source) {
    std::lock_guard lock(mutex_);
    const uint64_t key = source.Key();
    for (Voice& v : voices_)
        if (v.channel == key) v.ended = true;
}

bool AudioMixer::IsActive(uint64_t voice) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.id == voice) return !v.ended;
    return false;
}

double AudioMixer::Position(uint64_t voice) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.id == voice && !v.ended) return v.position / v.clip->frequency();
    return 0;
}

std::vector<AudioMixer::VoiceInfo> AudioMixer::Voices() const {
    std::lock_guard lock(mutex_);
    std::vector<VoiceInfo> out;
    for (const Voice& v : voices_) {
        if (v.ended) continue;
        const Channel* c = ChannelOf(v);
        out.push_back({v.id, v.clip->name(), v.source, GainOf(v, c), v.position / v.clip->frequency(), v.oneShot,
                       c && c->paused});
    }
    return out;
}

const AudioMixer::Channel* AudioMixer::ChannelOf(const Voice& v) const {
    auto it = channels_.find(v.channel);
    return it == channels_.end() ? nullptr : &it->second;
}

// Source volume 0.8, music volume 0.5, scale 1 and master 1 give 0.4. A voice without a channel
// counts as an unmuted effect at full volume.
float AudioMixer::GainOf(const Voice& v, const Channel* c) const {
    const float volume = c ? (c->mute ? 0.0f : c->volume) : 1.0f;
    const float group = c && c->music ? AudioListener::musicVolume() : AudioListener::effectsVolume();
    return volume * group * v.scale * AudioListener::volume();
}

void AudioMixer::Update() {
    std::lock_guard lock(mutex_);
    const long long frame = Time::frameCount();
    // A second Update in the same frame moves nothing and only drops ended voices.
    if (frame != lastFrame_) {
        if (!backend_->PullsSamples() && !AudioListener::pause())
            AdvanceLocked(Time::unscaledDeltaTime(), frame);
        lastFrame_ = frame;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

void AudioMixer::Advance(double seconds) {
    std::lock_guard lock(mutex_);
    // Passing -1 instead of the current frame lets voices started this frame move too.
    AdvanceLocked(seconds, -1);
}

void AudioMixer::AdvanceLocked(double seconds, long long frame) {
    for (Voice& v : voices_) {
        if (v.ended || v.startFrame == frame) continue;
        const Channel* c = ChannelOf(v);
        if (c && c->paused) continue;
        const double size = static_cast<double>(v.clip->samples());
        // Seconds become clip samples: 0.5 s at 44100 Hz and pitch 2 adds 44100. Pitch 0 holds the
        // voice in place.
        v.position += seconds * v.clip->frequency() * (c ? c->pitch : 1.0f);
        if (v.position >= size) {
            // fmod keeps the overshoot: position 130 in a loop of 100 samples becomes 30. An empty
            // clip ends even when looping, since fmod by 0 gives NaN.
            if (!v.oneShot && c && c->loop && size > 0) {
                v.position = std::fmod(v.position, size);
            } else {
                v.ended = true;
            }
        }
    }
}

void AudioMixer::Mix(float* out, int frames, int sampleRate) {
    // Cleared before the early return, so a global pause hands the device silence.
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (AudioListener::pause() || frames <= 0) return;
    for (Voice& v : voices_) {
        if (v.ended) continue;
        const Channel* c = ChannelOf(v);
        if (c && c->paused) continue;
        const std::vector<float>& data = v.clip->data();
        const size_t size = data.size();
        if (size == 0) {
            v.ended = true;
            continue;
        }
        const bool loop = !v.oneShot && c && c->loop;
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device steps by
        // 0.5.
        const double step = (c ? c->pitch : 1.0) * v.clip->frequency() / sampleRate;
        const float gain = GainOf(v, c);
        // A voice not mixed before starts at its full gain. Later changes ramp: from 1 to 0.5 over
        // 4 frames the factors are 1, 0.875, 0.75 and 0.625, and the next buffer starts at 0.5.
        const float from = v.lastGain < 0 ? gain : v.lastGain;
        for (int i = 0; i < frames; ++i) {
            const size_t at = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - at);
            const float a = data[at];
            // The last sample blends into the first when looping, into silence otherwise.
            const float b = at + 1 < size ? data[at + 1] : (loop ? data[0] : 0.0f);
            out[i] += (a + (b - a) * frac) * (from + (gain - from) * (static_cast<float>(i) / frames));
            v.position += step;
            // Wrapping or ending here keeps the next read of data[at] in range.
            if (v.position >= size) {
                if (!loop) {
                    v.ended = true;
                    break;
                }
                v.position = std::fmod(v.position, static_cast<double>(size));
            }
        }
        v.lastGain = gain;
    }
    // Clamped only after all voices are summed, because voices within range can still add up past
    // 1.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool AudioMixer::OpenDevice() {
    if (deviceOpen()) return true;
    auto device = std::make_unique<SdlAudioBackend>();
    std::string error;
    if (!device->Open(*this, error)) {
        Log::Warningf("No audio device, playing without sound: {}", error);
        return false;
    }
    // Declared outside the lock's scope, so the old backend is destroyed after the mutex is
    // released.
    std::unique_ptr<AudioBackend> old;
    {
        std::lock_guard lock(mutex_);
        old = std::exchange(backend_, std::move(device));
    }
    return true;
}

void AudioMixer::CloseDevice() {
    std::unique_ptr<AudioBackend> old;
    {
        std::lock_guard lock(mutex_);
        if (!backend_ || !backend_->PullsSamples()) return;
        old = std::exchange(backend_, std::make_unique<NullAudioBackend>());
    }
    // Closing waits for the device callback, which takes the mutex: never close while holding it.
    old.reset();
}

bool AudioMixer::deviceOpen() const {
    std::lock_guard lock(mutex_);
    return backend_ && backend_->PullsSamples();
}

NullAudioBackend* AudioMixer::nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

void AudioMixer::Reset() {
    std::lock_guard lock(mutex_);
    voices_.clear();
    channels_.clear();
    lastFrame_ = -1;
    if (auto* n = dynamic_cast<NullAudioBackend*>(backend_.get())) n->Clear();
}

} // namespace gm
