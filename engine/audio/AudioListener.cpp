/*
 * Defines the setters of the global volumes, which all pass through one clamp before the atomic
 * store.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"

namespace gm {

namespace {
// std::clamp would let NaN through, so any non-finite value, infinity included, becomes 0.
float Gain(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }
} // namespace

void AudioListener::SetVolume(float value) { volume_.store(Gain(value), std::memory_order_relaxed); }
void AudioListener::SetMusicVolume(float value) { musicVolume_.store(Gain(value), std::memory_order_relaxed); }
void AudioListener::SetEffectsVolume(float value) { effectsVolume_.store(Gain(value), std::memory_order_relaxed); }

GM_REGISTER_COMPONENT(AudioListener)

} // namespace gm
