/*
 * Turns a resource path into a playable clip: the recipe is read from JSON, parsed and rendered to
 * samples, then cached for later loads. A failure gives a short silent clip instead, cached
 * together with its message. The field codec and the asset folder check use the Load that hands
 * the message back, while the other overload logs it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace gm {
namespace {

constexpr float kSilentSeconds = 0.05f;

// Keyed by content root and path: tests point the content root elsewhere, and a clip of one root
// must not answer for another.
// A broken recipe keeps its message, so every field that names it reports the problem.
struct Cached {
    AudioClipPtr clip;
    std::string error;
};
// Sound recipes are checked as recipes when all content is validated.
GM_REGISTER_ASSET_FOLDER("Sound", [](const std::string& path, std::string& error) {
    // Validation also fills the cache, so later loads of the same path reuse the result.
    AudioClip::Load(path, error);
    return error.empty();
});

std::unordered_map<std::string, Cached>& Cache() {
    static std::unordered_map<std::string, Cached> cache;
    return cache;
}

// 0.05 s at 44100 Hz gives 2205 zero samples, so a silent clip has a real length and a voice can
// play it to an end.
std::vector<float> SilentSamples() {
    return std::vector<float>(static_cast<size_t>(kSilentSeconds * AudioClip::kSampleRate), 0.0f);
}

// "Sound/Hit" gives "Hit"; a path without a slash comes back whole.
std::string LastSegment(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

// A rate of zero or less falls back to kSampleRate, so code that divides by frequency() never
// divides by zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate), data_(std::move(samples)) {}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : data_) peak = std::max(peak, std::abs(s));
    return peak;
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

AudioClipPtr AudioClip::Silent(std::string name) {
    return Create(std::move(name), SilentSamples());
}

AudioClipPtr AudioClip::Load(std::string_view path) {
    std::string error;
    AudioClipPtr clip = Load(path, error);
    if (!error.empty()) Log::Error(error);
    return clip;
}

AudioClipPtr AudioClip::Load(std::string_view path, std::string& error) {
    error.clear();
    const std::filesystem::path root = Resources::ContentRoot();
    const std::string key = root.generic_string() + "|" + std::string(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        error = it->second.error;
        return it->second.clip;
    }
    // Stores whatever error holds at that moment, so a failing branch must set error before
    // calling it. The clip is built non-const because path_ is filled in after construction.
    auto make = [&](std::vector<float> samples) {
        auto clip = std::make_shared<AudioClip>(LastSegment(path), std::move(samples));
        clip->path_ = std::string(path);
        cache[key] = Cached{clip, error};
        return AudioClipPtr(clip);
    };
    // Checked before the path is joined to the root, so a rejected path is never looked up on
    // disk.
    if (!Resources::IsSafePath(path)) {
        error = "Bad sound path \"" + std::string(path) + "\"";
        return make(SilentSamples());
    }
    const auto file = root / "resources" / (std::string(path) + ".json");
    Json doc;
    SoundRecipe recipe;
    std::string problem;
    std::error_code ec;
    // Only absence is told here: the read refuses, without blocking, anything but a regular file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        error = "No sound recipe \"" + std::string(path) + "\" (" + file.string() + ")";
    } else if (!Resources::ReadDocument(file, doc, problem)) {
        error = "No sound recipe \"" + std::string(path) + "\": " + problem;
    } else if (!SoundRecipe::Parse(doc, recipe, problem)) {
        error = file.string() + ": bad sound recipe: " + problem;
    } else {
        return make(SoundSynth::Render(recipe, kSampleRate));
    }
    return make(SilentSamples());
}

// Clips still held elsewhere live on through their shared pointers; the next Load of a path
// renders a new one.
void AudioClip::ClearCache() { Cache().clear(); }

bool FieldCodec<AudioClipPtr>::Read(const Json& j, AudioClipPtr& v, Fields&, std::string& e) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return e = "expected a sound path such as \"Sound/Hit\"", false;
    std::string problem;
    // On failure v already holds the silent clip, although Read returns false.
    v = AudioClip::Load(j.get<std::string>(), problem);
    if (!problem.empty()) return e = problem, false;
    return true;
}

Json FieldCodec<AudioClipPtr>::Write(const AudioClipPtr& v, Fields&) {
    if (!v) return nullptr;
    // A clip made in code has no path, so its name is written instead.
    return v->path().empty() ? Json(v->name()) : Json(v->path());
}

} // namespace gm
