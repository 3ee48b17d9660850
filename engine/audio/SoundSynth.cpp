/*
 * Renders a sound recipe into mono samples. Each layer is computed sample by sample, from pitch to
 * waveform, filter, drive and envelope, and added into one shared buffer; the finished mix is then
 * scaled to the recipe's peak. Random values come from seeded generators, so the same recipe and
 * rate give the same noise each time. The code relies on the ranges that recipe parsing enforces,
 * such as a positive layer length and filter resonance.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace gm {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Level of the envelope at t seconds into a note of length len.
float Envelope(const SoundEnvelope& e, float t, float len) {
    // The exponential curve is a cube: halfway through a fade it is at 0.125 where the linear one
    // is at 0.5.
    auto shape = [&](float u) { return e.curve == SoundCurve::Exponential ? u * u * u : u; };
    auto held = [&](float x) {
        // With an attack of 0 this test fails for every x from 0 up, so there is no division by
        // zero; the decay works the same way. Example: attack 0.01, decay 0.1, sustain 0.5 and x
        // 0.06 is halfway down the decay, 0.75 on the linear curve.
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) return e.sustain + (1 - e.sustain) * shape(1 - x / e.decay);
        return e.sustain;
    };
    // A release longer than the note is cut to the note's length, so the gate is never negative.
    float release = std::min(e.release, len);
    float gate = len - release;
    if (t < gate) return held(t);
    if (release <= 0) return 0;
    // The fade starts from the level reached at the gate, so there is no jump when the note is too
    // short to finish its attack or decay.
    return held(gate) * shape(std::max(0.0f, 1 - (t - gate) / release));
}

// Softens the step of a square or saw wave at a phase wrap, which would otherwise alias into hiss.
double PolyBlep(double t, double dt) {
    // dt is the phase step per sample, so only samples within one step of the wrap are changed.
    // The correction rises from 0 to 1 just before the wrap, restarts at -1 and returns to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A xorshift generator giving values from -1 to 1. A state of 0 would stay 0 forever, so a zero
// seed is replaced by a fixed nonzero one.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// A second-order filter. Set replaces the coefficients but keeps the past inputs and outputs, so
// the cutoff can move mid-sound without restarting the filter.
class Biquad {
public:
    void Set(SoundFilterType type, double cutoff, double q, double sampleRate) {
        // Keeps the cutoff below half the sample rate, where the formulas hold: at 44100 Hz the
        // ceiling is 19845 Hz.
        double w0 = kTwoPi * std::clamp(cutoff, 10.0, 0.45 * sampleRate) / sampleRate;
        double alpha = std::sin(w0) / (2 * q), c = std::cos(w0);
        double a0 = 1 + alpha;
        switch (type) {
        case SoundFilterType::LowPass: b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2; break;
        case SoundFilterType::HighPass: b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2; break;
        case SoundFilterType::BandPass: b0_ = alpha, b1_ = 0, b2_ = -alpha; break;
        case SoundFilterType::None: b0_ = a0, b1_ = b2_ = 0; break;
        }
        b0_ /= a0, b1_ /= a0, b2_ /= a0;
        a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }
    float Step(float x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return static_cast<float>(y);
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// u runs from 0 to 1 over the layer. Halfway from 3000 to 200 Hz the linear sweep is at 1600 and
// the exponential one near 775. A start of 0, which noise may have, goes the linear way because
// the ratio would divide by zero.
double Sweep(const SoundLayer& l, double u) {
    if (l.frequencyEnd <= 0 || l.frequencyEnd == l.frequency) return l.frequency;
    if (l.sweep == SoundSweep::Linear || l.frequency <= 0) return l.frequency + (l.frequencyEnd - l.frequency) * u;
    return l.frequency * std::pow(l.frequencyEnd / l.frequency, u);
}

void RenderLayer(const SoundLayer& l, size_t index, int sampleRate, std::vector<float>& out) {
    const double sr = sampleRate;
    const size_t first = static_cast<size_t>(std::lround(l.start * sr));
    const size_t count = static_cast<size_t>(std::lround(l.length * sr));
    // Mixing in the layer's index gives layers with equal seeds different noise.
    Noise noise(l.seed * 2654435761u + static_cast<uint32_t>(index) * 40503u);
    Biquad filter;
    const bool filtered = l.filter.type != SoundFilterType::None;
    const bool filterSweeps = filtered && l.filter.cutoffEnd > 0 && l.filter.cutoffEnd != l.filter.cutoff;
    if (filtered) filter.Set(l.filter.type, l.filter.cutoff, l.filter.resonance, sr);
    // Scales the driven signal so that an input of 1 still comes out as 1.
    const float driveNorm = l.drive > 0 ? std::tanh(1 + l.drive) : 1;

    double phase = 0;
    float held = noise.Next(), next = noise.Next();
    // The second condition cuts off a layer that runs past the recipe's explicit length.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = i / sr;
        const double u = t / l.length;
        double freq;
        float noteT = static_cast<float>(t), noteLen = l.length;
        if (!l.notes.empty()) {
            // The last note holds until the layer ends. With two notes of 0.08 s in a 0.2 s layer,
            // t = 0.19 stays on note 1, which is 0.11 s into a length of 0.12 s.
            size_t n = std::min(static_cast<size_t>(t / l.noteLength), l.notes.size() - 1);
            float noteStart = n * l.noteLength;
            freq = l.notes[n];
            noteT = static_cast<float>(t) - noteStart;
            noteLen = (n + 1 == l.notes.size() ? l.length : noteStart + l.noteLength) - noteStart;
        } else {
            freq = Sweep(l, u);
        }
        if (l.vibrato.rate > 0) freq *= 1 + l.vibrato.depth * std::sin(kTwoPi * l.vibrato.rate * t);
        // Besides limiting aliasing, this keeps the step at 0.45 or less, so the phase wraps at
        // most once per sample.
        freq = std::min(freq, 0.45 * sr);
        const double dt = freq / sr;
        // Adding up steps, rather than computing the phase from t, keeps the wave continuous while
        // the pitch changes.
        phase += dt;
        const bool wrapped = phase >= 1;
        phase -= std::floor(phase);

        float v = 0;
        switch (l.wave) {
        case SoundWave::Sine: v = static_cast<float>(std::sin(kTwoPi * phase)); break;
        case SoundWave::Square:
            // A square has two edges: the rise at phase 0 and the fall at duty. The second
            // correction shifts the phase so that the fall sits at its wrap, and is subtracted
            // because that step goes down.
            v = static_cast<float>((phase < l.duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                                   PolyBlep(std::fmod(phase + 1 - l.duty, 1.0), dt));
            break;
        case SoundWave::Saw: v = static_cast<float>(2 * phase - 1 - PolyBlep(phase, dt)); break;
        case SoundWave::Triangle: v = static_cast<float>(4 * std::abs(phase - 0.5) - 1); break;
        case SoundWave::Noise:
            if (freq <= 0) {
                v = noise.Next();
            } else {
                // Held random values, eased from one to the next: the lower the rate, the deeper the rumble.
                if (wrapped) held = next, next = noise.Next();
                v = held + (next - held) * static_cast<float>(phase);
            }
            break;
        }
        if (filtered) {
            // New coefficients cost a pow, a sin and a cos, so a sweeping filter is updated every
            // 16 samples, about 0.36 ms at 44100 Hz.
            if (filterSweeps && i % 16 == 0)
                filter.Set(l.filter.type, l.filter.cutoff * std::pow(l.filter.cutoffEnd / l.filter.cutoff, u),
                           l.filter.resonance, sr);
            v = filter.Step(v);
        }
        // Drive comes before the envelope, so the amount of distortion does not change as the note
        // fades.
        if (l.drive > 0) v = std::tanh(v * (1 + l.drive)) / driveNorm;
        out[first + i] += v * l.volume * Envelope(l.envelope, noteT, noteLen);
    }
}

} // namespace

std::vector<float> SoundSynth::Render(const SoundRecipe& recipe, int sampleRate) {
    std::vector<float> out(static_cast<size_t>(std::lround(recipe.Duration() * sampleRate)), 0.0f);
    for (size_t i = 0; i < recipe.layers.size(); ++i) RenderLayer(recipe.layers[i], i, sampleRate, out);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // A mix peaking at 1.8 with peak 0.9 is scaled by 0.5. A silent mix is left alone, which
    // avoids dividing by zero. Gain applies after that and can push samples past 1, hence the
    // clamp below.
    const float scale = (recipe.peak > 0 && peak > 0 ? recipe.peak / peak : 1.0f) * recipe.gain;
    for (float& s : out) s = std::clamp(s * scale, -1.0f, 1.0f);
    return out;
}

} // namespace gm
