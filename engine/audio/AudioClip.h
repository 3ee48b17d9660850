#pragma once
// A sound as mono float PCM. Clips are immutable once made and shared: the mixer's voices hold them
// while they play, so a clip outlives the source that started it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace gm {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);

    const std::string& name() const { return name_; }
    // The resource path it was loaded from ("Sound/Hit"); empty for clips made in code.
    const std::string& path() const { return path_; }
    int frequency() const { return sampleRate_; }
    size_t samples() const { return data_.size(); }
    float length() const { return sampleRate_ > 0 ? static_cast<float>(data_.size()) / sampleRate_ : 0.0f; }
    const std::vector<float>& data() const { return data_; }
    // Largest absolute sample: 0 means silence.
    float Peak() const;

    static AudioClipPtr Create(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);

    // The clip of a sound recipe, content/resources/<path>.json ("Sound/Hit"), synthesised once and
    // cached by path. A missing or bad recipe logs an error and gives a short silent clip, so the
    // caller always has something to play.
    static AudioClipPtr Load(std::string_view path);
    // The same, reporting the problem instead of logging it (content fields make it a load error).
    static AudioClipPtr Load(std::string_view path, std::string& error);
    static AudioClipPtr Silent(std::string name);
    static void ClearCache();

private:
    std::string name_;
    std::string path_;
    int sampleRate_;
    std::vector<float> data_;
};

// A clip field is its recipe's resource path ("Sound/Hit"); null is no clip.
template <>
struct FieldCodec<AudioClipPtr> {
    static const char* TypeName() { return "clip"; }
    static bool Read(const Json& j, AudioClipPtr& v, Fields&, std::string& e);
    static Json Write(const AudioClipPtr& v, Fields&);
};

} // namespace gm
