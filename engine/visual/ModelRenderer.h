#pragma once
// Draws a Model at its node and poses its joints from the animator on the node or above it: the
// animator's state (and the one it is blending to, by the transition's weight) picks the motion —
// idle breathing, a run cycle whose stride follows how fast the node moves, an aim with a kick on
// each shot, a melee swing, the dash lean, the death fall, the win hop — and a hit makes the body
// flinch and flash. Carrying one is what makes an object a posed character to the renderer.
//
// Game code calls Hit when the object takes damage; the renderer reads the flash and the numbers
// that float up from it.
#include <deque>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/visual/Model.h"

namespace gm {

class Animator;

class ModelRenderer : public Component {
public:
    ModelRef model;
    float scale = 1;
    Color tint{1, 1, 1, 1};  // multiplies every part's colour
    // Off for a model that only rides on another one (a gun in a hand): its own joints stay still.
    bool animate = true;
    bool castShadows = true;
    bool blobShadow = true;  // a soft dark disc on the ground under it (not drawn while it rides on another model)
    float flashSeconds = 0.12f;
    Color flashColor{1, 1, 1, 1};
    bool damageNumbers = true;
    // A trap that rests this long before it strikes: over the rest it glows warnColor more and more.
    float windUp = 0;
    Color warnColor{1, 0.15f, 0.05f, 1};
    // The warning's flicker: warnPulse radians a second at its start, warnPulse + warnPulseRise at the strike.
    float warnPulse = 10;
    float warnPulseRise = 20;
    // Over the same rest the model moves too, so a trap about to strike reads by shape and motion and
    // not by the glow alone: it shivers side to side (up to windUpShiver world units) in the first part
    // of the wind-up, then its spikes (its cone parts) shoot up taller by windUpRise of their length
    // just before the strike, and settle back over the strike's first half second. Only the drawing
    // moves; the node and its colliders stay where they are.
    float windUpShiver = 0;
    float windUpRise = 0;
    static constexpr float kSpikeSettleSeconds = 0.5f;

    struct Popup {
        float amount = 0;
        float time = 0;  // game time of the hit
        Vec3 position{0};
        float side = 0;  // -1..1, so numbers of quick hits do not sit on each other
    };
    static constexpr float kPopupSeconds = 0.8f;
    // Hits this close after a number went up add to it: steady fire reads as one rising sum.
    static constexpr float kMergeSeconds = 0.35f;

    // The object took a hit: the body flashes and flinches; a positive amount floats up as a number.
    void Hit(float amount);
    // 0..1: how much of the flash colour shows at game time now (the renderer tints by it, so the
    // body and its wind-up glow always show through).
    float FlashAmount(float now) const;
    // 0..1: how strongly the wind-up warning shows (it flickers faster as the strike nears).
    float WarningAmount(float now) const;
    // A wind-up that game code times (a fighter about to strike): the warning glows from now for
    // `seconds`, growing towards the strike, until it ends or StopWarning.
    void WarnFor(float now, float seconds);
    void StopWarning() { warnUntil_ = -1e9f; }
    bool Warning(float now) const { return now >= warnFrom_ && now < warnUntil_; }
    // Where the wind-up's shiver has the drawing at game time now (world units, added to its place).
    Vec3 ShiverOffset(float now) const;
    // 0..windUpRise: how much taller the spikes stand, as of the last Pose.
    float SpikeRise() const { return spikeRise_; }
    const std::deque<Popup>& popups() const { return popups_; }

    // The joints in the model's axes at game time now (scale applied by the caller). Keeps the
    // measured speed and stride from one call to the next, so call it once a frame.
    void Pose(float now, std::vector<Mat4>& joints);

    void OnEnable() override;
    void Describe(Fields& f) override;

private:
    Animator* FindAnimator() const;
    // 0..1 across the part of the rest the wind-up shows over.
    float WindUpShare() const;

    float lastHit_ = -1e9f;
    float warnFrom_ = -1e9f;
    float warnUntil_ = -1e9f;
    std::deque<Popup> popups_;
    bool tracking_ = false;
    Vec3 lastPosition_{0};
    float lastTime_ = 0;
    float speed_ = 0;
    float phase_ = 0;
    float rest_ = 0;  // seconds the node has stood still
    float spikeRise_ = 0;
    Quat lastRotation_{1, 0, 0, 0};
    std::vector<Mat4> local_;
};

} // namespace gm
