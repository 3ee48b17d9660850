#pragma once
// Renders a sound recipe to mono PCM. Rendering is a pure function of the recipe (noise comes from
// each layer's own seed, not from the game's random source), so a clip sounds the same every run.
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace gm {

class SoundSynth {
public:
    static std::vector<float> Render(const SoundRecipe& recipe, int sampleRate);
};

} // namespace gm
