#pragma once
// The ears of the scene (a component on the camera) and the global controls every sound goes
// through: the master volume, which the settings' sound switch sets to 0 or 1, the music's and the
// effects' volumes under it (music sources are marked as such), and the global pause.
// The mixer's device thread reads both, so they are atomics.
#include <atomic>

#include "engine/core/Component.h"

namespace gm {

class AudioListener : public Component {
public:
    static float volume() { return volume_.load(std::memory_order_relaxed); }
    static void SetVolume(float value);  // clamped to 0..1
    static float musicVolume() { return musicVolume_.load(std::memory_order_relaxed); }
    static float effectsVolume() { return effectsVolume_.load(std::memory_order_relaxed); }
    static void SetMusicVolume(float value);    // clamped to 0..1
    static void SetEffectsVolume(float value);  // clamped to 0..1
    static bool pause() { return pause_.load(std::memory_order_relaxed); }
    static void SetPause(bool value) { pause_.store(value, std::memory_order_relaxed); }

private:
    static inline std::atomic<float> volume_{1.0f};
    static inline std::atomic<float> musicVolume_{1.0f};
    static inline std::atomic<float> effectsVolume_{1.0f};
    static inline std::atomic<bool> pause_{false};
};

} // namespace gm
