#pragma once
// The SDL audio device: a callback on SDL's audio thread pulls mono float samples from the mixer.
// The only place the engine talks to SDL's audio; game code never sees it.
#include <cstdint>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace gm {

class AudioMixer;

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the default output device and starts it; false with the reason when there is none.
    bool Open(AudioMixer& mixer, std::string& error);
    void Close();

    const char* Name() const override { return "sdl"; }
    bool PullsSamples() const override { return true; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    AudioMixer* mixer_ = nullptr;
    uint32_t device_ = 0;
    int sampleRate_ = 0;
    bool subsystem_ = false;
};

} // namespace gm
