#pragma once
// The process-wide list of playing voices. The main thread starts and stops voices and updates the
// per-source settings; the device thread (when a device is open) mixes them. Both sides hold one
// short mutex: the device thread for one buffer's mixing, the main thread for a list edit. Ended
// voices are only marked on the device thread and dropped on the main thread, so a clip's memory is
// never freed inside the device callback.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace gm {

class NullAudioBackend;

class AudioMixer {
public:
    // What a source applies to every voice it plays.
    struct Channel {
        float volume = 1;
        float pitch = 1;
        bool mute = false;
        bool loop = false;  // the source's main voice loops; one-shots never do
        bool paused = false;
        bool music = false;  // under the listener's music volume, else its effects volume
    };
    // A voice as the main thread sees it (tests and the debug overlay).
    struct VoiceInfo {
        uint64_t id = 0;
        std::string clip;
        ObjectId source;
        float gain = 0;      // what it is heard at now: source volume x one-shot scale x global volume
        double position = 0;  // seconds into the clip
        bool oneShot = false;
        bool paused = false;
    };

    static AudioMixer& Instance();
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void SetChannel(ObjectId source, const Channel& channel);
    // The source is gone: its voices stop.
    void RemoveChannel(ObjectId source);

    // Returns the voice's id (never 0).
    uint64_t Start(ObjectId source, const std::string& sourceName, AudioClipPtr clip, float volumeScale, bool oneShot);
    void Stop(uint64_t voice);
    void StopChannel(ObjectId source);
    // Started and not yet at its end (a paused voice is still active).
    bool IsActive(uint64_t voice) const;
    double Position(uint64_t voice) const;
    std::vector<VoiceInfo> Voices() const;

    // Main thread, once a frame after the LateUpdates: without a device, moves the voices on by the
    // frame's time (voices started this frame start moving next frame); drops ended voices.
    void Update();
    // Moves every voice on as a device would in that time.
    void Advance(double seconds);
    // Device thread: adds the voices into out (mono), clamped to -1..1.
    void Mix(float* out, int frames, int sampleRate);

    // The SDL audio device, opened only when the app asks; false (logged) when there is none, and the
    // mixer goes on without sound. Never called headless or in tests.
    bool OpenDevice();
    void CloseDevice();
    bool deviceOpen() const;
    AudioBackend& backend() { return *backend_; }
    // The null backend's record of what played; null while a device is open.
    NullAudioBackend* nullBackend();

    // Tests: no voices, no channels, no records.
    void Reset();

private:
    struct Voice {
        uint64_t id;
        uint64_t channel;
        ObjectId source;
        AudioClipPtr clip;
        float scale;
        bool oneShot;
        bool ended = false;
        double position = 0;  // in the clip's samples
        float lastGain = -1;  // the device ramps gain changes over one buffer instead of clicking
        long long startFrame = 0;
    };
    float GainOf(const Voice& v, const Channel* c) const;
    const Channel* ChannelOf(const Voice& v) const;
    void AdvanceLocked(double seconds, long long frame);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::unordered_map<uint64_t, Channel> channels_;
    std::unique_ptr<AudioBackend> backend_;
    uint64_t nextId_ = 1;
    long long lastFrame_ = -1;
};

} // namespace gm
