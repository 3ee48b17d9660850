#pragma once
// The simple clip player for user-interface effects: named clips that move or scale the node by
// keyframes (linear between keys), played by name. Content:
//
//   { "type": "Animation", "clip": "FXD_ShopNotify_ShowIn", "playAutomatically": false,
//     "clips": [ { "name": "FXD_ShopNotify_ShowIn", "length": 0.5, "wrapMode": "Once",
//                  "scale": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [1, 1, 1] } ] } ] }
//
// A clip that is not looping stops at its end and leaves the node at its last keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace gm {

enum class WrapMode : int32_t { Once, Loop, PingPong };

struct AnimationKey {
    float time = 0;  // seconds
    Vec3 value{0};
    void Describe(Fields& f);
};

struct AnimationClipData {
    std::string name;
    float length = 1;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationKey> position;  // local position
    std::vector<AnimationKey> scale;     // local scale
    void Describe(Fields& f);
};

class Animation : public Component {
public:
    std::string clip;  // the clip Play() and playAutomatically use
    bool playAutomatically = false;
    std::vector<AnimationClipData> clips;

    bool Play();
    // False (logged once) when there is no such clip.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    const AnimationClipData* GetClip(std::string_view name) const;
    float time() const { return time_; }  // seconds into the playing clip

    // The service steps it every frame; tests may.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

private:
    void Sample();
    int playing_ = -1;
    float time_ = 0;
    std::vector<std::string> warned_;
};

} // namespace gm

GM_ENUM_NAMES(gm::WrapMode, Once, Loop, PingPong)
