/*
 * Reads a sound recipe from JSON and refuses values the synthesiser could not render. Parse fills
 * a local recipe, checks its members, then each layer, then the overall settings, and stops at the
 * first problem. Only a recipe that passed everything reaches the caller.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>

namespace gm {
namespace {

constexpr float kMaxSeconds = 30;  // a recipe is a sound effect or a short loop, never a whole track
// Every layer and note is rendered sample by sample: the shipped recipes use 3 layers and 6 notes.
constexpr size_t kMaxLayers = 32;
constexpr size_t kMaxNotes = 256;

// Returns the first problem, or an empty string. Conditions are written as !(x > 0) rather than x
// <= 0 because every comparison with NaN is false, so this form rejects NaN too.
std::string CheckLayer(const SoundLayer& l) {
    if (!(l.length > 0) || l.length > kMaxSeconds) return "length must be above 0 and at most 30 s";
    if (!(l.start >= 0) || l.start > kMaxSeconds) return "start must be 0 to 30 s";
    if (!(l.volume >= 0)) return "volume must not be negative";
    if (l.notes.empty()) {
        // Noise may have frequency 0, which draws a new value for every sample; a tone needs a
        // pitch. With notes present the frequency fields are not used, so they go unchecked.
        if (l.wave != SoundWave::Noise && !(l.frequency > 0)) return "frequency must be above 0";
        if (!(l.frequency >= 0) || !(l.frequencyEnd >= 0)) return "frequencies must not be negative";
    } else {
        if (!(l.noteLength > 0)) return "noteLength must be above 0";
        if (l.notes.size() > kMaxNotes) return "at most " + std::to_string(kMaxNotes) + " notes";
        for (float n : l.notes)
            if (!(n > 0)) return "notes must be frequencies above 0";
    }
    if (!(l.duty > 0 && l.duty < 1)) return "duty must be between 0 and 1";
    const SoundEnvelope& e = l.envelope;
    if (!(e.attack >= 0 && e.decay >= 0 && e.release >= 0)) return "envelope times must not be negative";
    if (!(e.sustain >= 0 && e.sustain <= 1)) return "envelope sustain must be 0 to 1";
    // Filter values matter only when a filter is chosen. The cutoff and resonance end up as
    // divisors in the synthesiser, so they must be above 0, while cutoffEnd may be 0 for no sweep.
    if (l.filter.type != SoundFilterType::None) {
        if (!(l.filter.cutoff > 0) || !(l.filter.cutoffEnd >= 0)) return "filter cutoff must be above 0";
        if (!(l.filter.resonance > 0)) return "filter resonance must be above 0";
    }
    // A depth below 1 keeps the wobbling frequency from reaching 0 or turning negative.
    if (!(l.vibrato.rate >= 0 && l.vibrato.depth >= 0 && l.vibrato.depth < 1)) return "vibrato rate and depth must be 0 or more (depth below 1)";
    if (!(l.drive >= 0)) return "drive must not be negative";
    return {};
}

} // namespace

bool SoundRecipe::Parse(const Json& doc, SoundRecipe& out, std::string& error) {
    if (!doc.is_object()) return error = "a sound recipe must be a JSON object", false;
    // Parsing into a local leaves out untouched on failure.
    SoundRecipe r;
    Fields fields = Fields::Reader(doc, nullptr);
    r.Describe(fields);
    if (!fields.errors().empty()) return error = fields.errors().front(), false;
    // Asked after Describe has named the known members, so a misspelt one is an error and not
    // silently ignored.
    if (auto unknown = fields.UnknownMembers(); !unknown.empty()) return error = "unknown member \"" + unknown.front() + "\"", false;
    if (r.layers.empty()) return error = "a sound recipe needs at least one layer", false;
    if (r.layers.size() > kMaxLayers)
        return error = "\"layers\": at most " + std::to_string(kMaxLayers) + " layers, not " + std::to_string(r.layers.size()), false;
    for (size_t i = 0; i < r.layers.size(); ++i)
        if (std::string problem = CheckLayer(r.layers[i]); !problem.empty())
            return error = "layer " + std::to_string(i) + ": " + problem, false;
    if (!(r.length >= 0) || r.length > kMaxSeconds) return error = "length must be 0 to 30 s", false;
    if (!(r.peak >= 0 && r.peak <= 1)) return error = "peak must be 0 to 1", false;
    if (!(r.gain >= 0)) return error = "gain must not be negative", false;
    out = std::move(r);
    return true;
}

// Example: layers at 0 s lasting 0.25 s and at 0.02 s lasting 0.2 s end at 0.25 and 0.22, giving
// 0.25 s. An explicit length wins: a shorter one cuts layers off, a longer one leaves silence at
// the end.
float SoundRecipe::Duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const SoundLayer& l : layers) end = std::max(end, l.start + l.length);
    return end;
}

} // namespace gm
