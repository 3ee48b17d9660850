/*
 * Plays one named clip at a time by writing interpolated keys to the node's local position and
 * scale. Play picks the clip and shows its first pose, Step moves the clock on, and Sample maps
 * that clock to a time inside the clip by its wrap mode. The index playing_ links them: -1 means
 * nothing plays, and Sample must not be called then. AnimatorService knows the component only
 * while it is enabled.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/internal/AnimatorService.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gm {

GM_REGISTER_COMPONENT(Animation)

namespace {

// Needs at least one key, in time order. With keys 0 at 0 s and 1 at 0.5 s, t = 0.2 gives 0.4;
// times outside the keys hold the end values.
Vec3 Evaluate(const std::vector<AnimationKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        const float span = b.time - a.time;
        return span > 0 ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
    }
    return keys.back().value;
}

// Stable, so two keys with the same time keep their content order, which sets the direction of the
// jump between them.
void SortKeys(std::vector<AnimationKey>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

} // namespace

void AnimationKey::Describe(Fields& f) { f.Field("time", time).Field("value", value); }

void AnimationClipData::Describe(Fields& f) {
    f.Field("name", name).Field("length", length).Field("wrapMode", wrapMode).Field("position", position).Field("scale", scale);
    // Evaluate relies on this order, so code that fills clips itself has to sort the keys as well.
    if (f.mode() == Fields::Mode::Read) {
        SortKeys(position);
        SortKeys(scale);
    }
}

const AnimationClipData* Animation::GetClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::Play() { return Play(clip); }

// Playing the running clip again restarts it, while an unknown name leaves the running clip as it
// is.
bool Animation::Play(std::string_view name) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != name) continue;
        playing_ = static_cast<int>(i);
        time_ = 0;
        Sample();
        return true;
    }
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        Log::Warningf("Animation on \"{}\": no clip \"{}\"", gameObject()->name, name);
    }
    return false;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(std::string_view name) const { return playing_ >= 0 && clips[playing_].name == name; }

void Animation::Step(float dt) {
    // The negated test turns away NaN as well as negative steps.
    if (playing_ < 0 || playing_ >= static_cast<int>(clips.size()) || !(dt >= 0)) return;
    time_ += dt;
    const AnimationClipData& c = clips[playing_];
    if (c.wrapMode == WrapMode::Once && time_ >= c.length) {
        // Pulled back to the exact end so the last pose does not depend on frame length. Sample
        // still needs playing_, so it is cleared afterwards.
        time_ = c.length;
        Sample();
        playing_ = -1;
        return;
    }
    Sample();
}

void Animation::Sample() {
    const AnimationClipData& c = clips[playing_];
    float t = time_;
    if (c.length > 0) {
        if (c.wrapMode == WrapMode::Loop) {
            t = std::fmod(time_, c.length);
        } else if (c.wrapMode == WrapMode::PingPong) {
            // With length 1, a clock of 1.25 folds back to 0.75.
            t = std::fmod(time_, 2 * c.length);
            if (t > c.length) t = 2 * c.length - t;
        }
    }
    if (!c.position.empty()) transform().SetLocalPosition(Evaluate(c.position, t));
    if (!c.scale.empty()) transform().SetLocalScale(Evaluate(c.scale, t));
}

void Animation::OnEnable() {
    scene().Service<AnimatorService>().Add(*this);
    if (playAutomatically && !clip.empty()) Play();
}

// A disabled clip does not resume; enabling starts one only through playAutomatically.
void Animation::OnDisable() {
    playing_ = -1;
    scene().Service<AnimatorService>().Remove(*this);
}

void Animation::Describe(Fields& f) {
    f.Field("clip", clip).Field("playAutomatically", playAutomatically).Field("clips", clips);
}

} // namespace gm
