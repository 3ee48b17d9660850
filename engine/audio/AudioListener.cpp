/*
 * Stores the master volume that the mixer multiplies into every voice's gain, and registers the
 * component type.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"

namespace gm {

void AudioListener::SetVolume(float value) {
    // std::clamp would let NaN through, so a non-finite value becomes 0, which is silence.
    volume_.store(std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f, std::memory_order_relaxed);
}

GM_REGISTER_COMPONENT(AudioListener)

} // namespace gm
