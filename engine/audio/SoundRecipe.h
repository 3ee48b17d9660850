#pragma once
// A sound recipe as content writes it (content/resources/Sound/<name>.json): layers of oscillators or
// noise, each with its own start, length, pitch sweep or note sequence, envelope, filter and drive,
// mixed and brought to a common peak level.
//
//   { "layers": [
//       { "wave": "Noise", "length": 0.25, "frequency": 3000, "frequencyEnd": 200,
//         "envelope": { "attack": 0.001, "decay": 0.2, "sustain": 0, "release": 0.05, "curve": "Exponential" },
//         "filter": { "type": "LowPass", "cutoff": 4000, "cutoffEnd": 600 } },
//       { "wave": "Square", "start": 0.02, "length": 0.2, "notes": [988, 1319], "noteLength": 0.08 } ] }
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Fields.h"

namespace gm {

enum class SoundWave : int32_t { Sine, Square, Saw, Triangle, Noise };
enum class SoundSweep : int32_t { Exponential, Linear };
enum class SoundCurve : int32_t { Linear, Exponential };
enum class SoundFilterType : int32_t { None, LowPass, HighPass, BandPass };

struct SoundEnvelope {
    float attack = 0.002f;
    float decay = 0;
    float sustain = 1;  // level held after the decay, 0..1
    float release = 0.01f;  // fade at the end of the layer (or of each note)
    SoundCurve curve = SoundCurve::Linear;
    void Describe(Fields& f) {
        f.Field("attack", attack).Field("decay", decay).Field("sustain", sustain).Field("release", release).Field("curve", curve);
    }
};

struct SoundFilter {
    SoundFilterType type = SoundFilterType::None;
    float cutoff = 1000;     // Hz at the layer's start
    float cutoffEnd = 0;     // Hz at its end; 0 keeps cutoff
    float resonance = 0.707f;  // the filter's Q
    void Describe(Fields& f) {
        f.Field("type", type).Field("cutoff", cutoff).Field("cutoffEnd", cutoffEnd).Field("resonance", resonance);
    }
};

struct SoundVibrato {
    float rate = 0;   // Hz
    float depth = 0;  // fraction of the frequency
    void Describe(Fields& f) { f.Field("rate", rate).Field("depth", depth); }
};

struct SoundLayer {
    SoundWave wave = SoundWave::Sine;
    float start = 0;   // seconds into the clip
    float length = 0.2f;
    float volume = 1;
    float frequency = 0;  // Hz, which every tone states; for noise, the rate new values are drawn at (0 = white)
    float frequencyEnd = 0;  // 0 keeps frequency
    SoundSweep sweep = SoundSweep::Exponential;
    float duty = 0.5f;  // square waves
    std::vector<float> notes;  // played in turn, noteLength each, the envelope once per note
    float noteLength = 0.1f;
    SoundVibrato vibrato;
    SoundEnvelope envelope;
    SoundFilter filter;
    float drive = 0;  // soft clipping, 0 = clean
    uint32_t seed = 1;
    void Describe(Fields& f) {
        f.Field("wave", wave).Field("start", start).Field("length", length).Field("volume", volume);
        f.Field("frequency", frequency).Field("frequencyEnd", frequencyEnd).Field("sweep", sweep).Field("duty", duty);
        f.Field("notes", notes).Field("noteLength", noteLength).Field("vibrato", vibrato).Field("envelope", envelope);
        f.Field("filter", filter).Field("drive", drive).Field("seed", seed);
    }
};

struct SoundRecipe {
    std::vector<SoundLayer> layers;
    float length = 0;   // seconds; 0 ends the clip with its last layer
    float peak = 0.9f;  // the mix is scaled to this peak; 0 leaves it as mixed
    float gain = 1;     // after that
    void Describe(Fields& f) { f.Field("layers", layers).Field("length", length).Field("peak", peak).Field("gain", gain); }

    // Reads and checks a recipe document; false with a message naming the member at fault.
    static bool Parse(const Json& doc, SoundRecipe& out, std::string& error);
    // The clip's length in seconds.
    float Duration() const;
};

} // namespace gm

GM_ENUM_NAMES(gm::SoundWave, Sine, Square, Saw, Triangle, Noise)
GM_ENUM_NAMES(gm::SoundSweep, Exponential, Linear)
GM_ENUM_NAMES(gm::SoundCurve, Linear, Exponential)
GM_ENUM_NAMES(gm::SoundFilterType, None, LowPass, HighPass, BandPass)
