/*
 * Turns an animator's state into joint matrices and answers how flashes and warnings look at a
 * given time. Pose measures how the node moves, has Evaluate write one small move per joint role,
 * blends in a transition's target, adds the flinch and lets Model::Compose chain the joints. Hit
 * and WarnFor record times, which the const queries compare with the time passed to them. The
 * rest-driven warning and shiver read rest_, which grows only in Pose, so they stop building up
 * when Pose is not called.
 */
#include "engine/visual/ModelRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/visual/AnimatorPose.h"

namespace gm {

GM_REGISTER_COMPONENT(ModelRenderer)

namespace {

constexpr float kPi = 3.14159265358979f;
// Must equal the number of JointRole values, None included, because Deltas is indexed by the
// role's number; a new role without a larger array would index past its end.
constexpr int kRoles = 9;

// A joint's move away from its bind pose: a shift in the parent's axes and a turn (Euler degrees).
struct Delta {
    Vec3 offset{0};
    Vec3 euler{0};
};
using Deltas = std::array<Delta, kRoles>;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) return false;
    return true;
}

bool IsShot(std::string_view state) {
    for (std::string_view p : {"Shot", "Shoot", "Fire"})
        if (StartsWithNoCase(state, p)) return true;
    return false;
}

// Position within the current pass of a repeating state: 2.25 gives 0.25. A time that is not
// finite counts as the start.
float Fraction(float t) { return std::isfinite(t) ? t - std::floor(t) : 0; }
// Progress of a motion that plays once and then holds its end; a time that is not finite counts as
// finished.
float Once(float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 1; }
// Eases in and out with no slope at 0 and 1. It does not clamp, so callers keep t within 0..1;
// past 1 the curve turns back down.
float Smooth(float t) { return t * t * (3 - 2 * t); }

Delta& At(Deltas& d, JointRole r) { return d[static_cast<size_t>(r)]; }

struct Motion {
    const ModelMotion& m;
    float time;      // game seconds
    float speed;     // metres per second the node moves
    float phase;     // run cycles travelled
};

// Arms hang a little forward of straight down when the hands are not busy (the bind pose aims them).
void RestArms(Deltas& d, float pitch) {
    At(d, JointRole::ArmL).euler.x = pitch;
    At(d, JointRole::ArmR).euler.x = pitch;
}

// Starts from zero moves, so a role that a case does not mention keeps its bind pose.
Deltas Evaluate(PoseStyle::Kind kind, std::string_view state, float normalized, const Motion& in) {
    Deltas d{};
    const ModelMotion& m = in.m;
    switch (kind) {
    case PoseStyle::Kind::Idle:
    case PoseStyle::Kind::Open:
    case PoseStyle::Kind::Close: {
        const float s = std::sin(in.time * 2 * kPi / 2.2f);
        // The sine is remapped to 0..1, so the chest rises by up to breath and never sinks below
        // its bind height.
        At(d, JointRole::Spine).offset.y = m.breath * (0.5f + 0.5f * s);
        At(d, JointRole::Spine).euler.x = -1.5f * s;
        At(d, JointRole::Head).euler.x = 2 * s;
        RestArms(d, 62 + 3 * s);
        At(d, JointRole::ArmL).euler.z = -6;
        At(d, JointRole::ArmR).euler.z = 6;
        break;
    }
    case PoseStyle::Kind::Run: {
        // The floor keeps the legs swinging in a run state even when the node barely moves. With
        // fullRunSpeed 4, a speed of 1 gives 0.45, 4 gives 1 and 6 gives 1.2.
        const float amount = std::clamp(in.speed / m.fullRunSpeed, 0.45f, 1.2f);
        const float a = in.phase * 2 * kPi;
        const float s = std::sin(a);
        // Highest when the legs pass each other (s is 0) and lowest at full stretch, so the body
        // bobs twice per cycle.
        At(d, JointRole::Root).offset.y = 0.07f * amount * std::abs(std::cos(a));
        At(d, JointRole::Root).euler.x = m.runLean * amount;
        At(d, JointRole::LegL).euler.x = m.legSwing * amount * s;
        At(d, JointRole::LegR).euler.x = -m.legSwing * amount * s;
        At(d, JointRole::Hips).euler.y = 6 * amount * s;
        At(d, JointRole::Spine).euler.y = -9 * amount * s;
        RestArms(d, 55);
        // Added to the resting pitch, with the sign opposite to the leg on the same side, so arms
        // and legs counter-swing.
        At(d, JointRole::ArmL).euler.x += -m.armSwing * amount * s;
        At(d, JointRole::ArmR).euler.x += m.armSwing * amount * s;
        break;
    }
    case PoseStyle::Kind::Attack: {
        if (IsShot(state)) {
            // Arms along the aim; each pass of the state fires once, early, and the arms kick up.
            const float t = Fraction(normalized);
            // Nothing before 0.08 of the pass, full at 0.08, then a fast decay: with recoil 14 the
            // arms turn by -14 degrees at 0.08 and about -7 at 0.13.
            const float kick = t >= 0.08f ? std::exp(-(t - 0.08f) * 14) : 0;
            At(d, JointRole::ArmL).euler.x = -m.recoil * kick;
            At(d, JointRole::ArmR).euler.x = -m.recoil * kick;
            At(d, JointRole::Spine).euler.x = -4 * kick;
            At(d, JointRole::Root).offset.z = -0.05f * kick;
        } else {
            // Wind up over the first third, strike across, recover.
            const float t = Once(normalized);
            float arm;
            // The three pieces meet at their ends, so the arm does not jump. With swing 110 it
            // goes from 0 to -66 at 0.35, to 44 at 0.55, then to 62, the pitch the idle arms rest
            // around. Changing 0.6 or 0.4 alone breaks the join.
            if (t < 0.35f) arm = -m.swing * 0.6f * Smooth(t / 0.35f);
            else if (t < 0.55f) arm = -m.swing * 0.6f + m.swing * Smooth((t - 0.35f) / 0.2f);
            else arm = m.swing * 0.4f * (1 - Smooth((t - 0.55f) / 0.45f)) + 62 * Smooth((t - 0.55f) / 0.45f);
            At(d, JointRole::ArmR).euler.x = arm;
            At(d, JointRole::ArmL).euler.x = 40;
            // Turns to -25 degrees, then across to 20 by t = 0.6 and stays there; the min keeps
            // Smooth from turning back after that.
            const float twist = t < 0.35f ? -25 * Smooth(t / 0.35f) : -25 + 45 * Smooth(std::min(1.0f, (t - 0.35f) / 0.25f));
            At(d, JointRole::Spine).euler.y = twist;
            At(d, JointRole::Root).offset.z = t > 0.35f && t < 0.7f ? 0.25f * std::sin((t - 0.35f) / 0.35f * kPi) : 0;
        }
        break;
    }
    case PoseStyle::Kind::Hit: {
        const float s = std::sin(Once(normalized) * kPi);
        At(d, JointRole::Spine).euler.x = -m.hitFlinch * s;
        At(d, JointRole::Root).offset.z = -0.15f * s;
        RestArms(d, 40);
        break;
    }
    case PoseStyle::Kind::Dash: {
        At(d, JointRole::Root).euler.x = m.dashLean;
        At(d, JointRole::Root).offset.y = 0.08f;
        RestArms(d, 125);
        At(d, JointRole::LegL).euler.x = -30;
        At(d, JointRole::LegR).euler.x = 25;
        break;
    }
    case PoseStyle::Kind::Die: {
        // Knees go, then the body falls on its back and stays down.
        const float t = Once(normalized);
        // Reaches 1 at about t = 0.56; the rest of the state holds the fallen pose.
        const float fall = Smooth(std::min(1.0f, t * 1.8f));
        At(d, JointRole::Root).euler.x = -88 * fall;
        At(d, JointRole::Root).offset.y = 0.18f * fall;
        At(d, JointRole::Root).offset.z = -0.2f * fall;
        RestArms(d, 62 - 150 * fall);
        At(d, JointRole::ArmL).euler.z = -35 * fall;
        At(d, JointRole::ArmR).euler.z = 35 * fall;
        At(d, JointRole::LegL).euler.x = -12 * fall;
        At(d, JointRole::LegR).euler.x = 8 * fall;
        At(d, JointRole::Head).euler.x = -20 * fall;
        break;
    }
    case PoseStyle::Kind::Win: {
        const float a = in.time * 2 * kPi * 1.4f;
        const float hop = std::abs(std::sin(a));
        At(d, JointRole::Root).offset.y = 0.35f * hop;
        RestArms(d, -150 + 20 * hop);
        At(d, JointRole::ArmL).euler.z = -20;
        At(d, JointRole::ArmR).euler.z = 20;
        At(d, JointRole::LegL).euler.x = -20 * hop;
        At(d, JointRole::LegR).euler.x = -20 * hop;
        break;
    }
    }
    return d;
}

// Moves a towards b: w of 0 leaves a alone and 1 gives b. Angles are mixed axis by axis, so -88
// and 0 meet at -44 halfway.
void Blend(Deltas& a, const Deltas& b, float w) {
    for (size_t i = 0; i < a.size(); ++i) {
        a[i].offset += (b[i].offset - a[i].offset) * w;
        a[i].euler += (b[i].euler - a[i].euler) * w;
    }
}

} // namespace

void ModelRenderer::Hit(float amount) {
    const float now = Time::time();
    // Set before the early return, so a hit with no positive amount, or with numbers off, still
    // flashes and flinches.
    lastHit_ = now;
    if (!damageNumbers || !(amount > 0)) return;
    while (!popups_.empty() && now - popups_.front().time > kPopupSeconds) popups_.pop_front();
    // The age counts from when the number went up, and merging does not renew it. Hits at 0, 0.1
    // and 0.3 seconds share one number; a hit at 0.4 starts another.
    if (!popups_.empty() && now - popups_.back().time < kMergeSeconds) {
        popups_.back().amount += amount;
        return;
    }
    if (popups_.size() >= 6) popups_.pop_front();
    const float height = model ? model->height * scale : 2;
    // Steps by 1.3 and wraps within -1..1, so neighbours land apart: 0, -0.7, 0.6, -0.1.
    const float side = popups_.empty() ? 0.0f : std::fmod(popups_.back().side + 1.3f + 1, 2.0f) - 1;
    popups_.push_back({amount, now, transform().position() + Vec3(0, height + 0.2f, 0), side});
}

float ModelRenderer::FlashAmount(float now) const {
    const float age = now - lastHit_;
    if (age < 0 || age >= flashSeconds || flashSeconds <= 0) return 0;
    // Fades from 1 to 0.5 and then cuts to 0: with flashSeconds 0.12, an age of 0.06 gives 0.75.
    return 1 - age / flashSeconds * 0.5f;
}

// The first 30% of the rest shows nothing, then the share climbs to 1 and stays there until the
// node moves. With windUp 2, a rest of 0.6 gives 0, 1.3 gives 0.5 and 2 gives 1.
float ModelRenderer::WindUpShare() const {
    if (windUp <= 0 || rest_ <= windUp * 0.3f) return 0;
    return std::min(1.0f, (rest_ - windUp * 0.3f) / (windUp * 0.7f));
}

float ModelRenderer::WarningAmount(float now) const {
    float k = 0;
    // A warning timed by WarnFor takes precedence over the rest-driven one and starts at 0.4, so
    // it is visible at once.
    if (Warning(now))
        k = 0.4f + 0.6f * std::min(1.0f, (now - warnFrom_) / std::max(1e-3f, warnUntil_ - warnFrom_));
    else
        k = WindUpShare();
    if (k <= 0) return 0;
    return k * (0.6f + 0.4f * std::sin(now * (warnPulse + warnPulseRise * k)));
}

void ModelRenderer::WarnFor(float now, float seconds) {
    warnFrom_ = now;
    warnUntil_ = now + std::max(0.0f, seconds);
}

Vec3 ModelRenderer::ShiverOffset(float now) const {
    const float k = WindUpShare();
    if (windUpShiver <= 0 || k <= 0 || k >= 0.6f) return Vec3(0);
    // A half sine over the share, zero at 0 and 0.6 with its peak at 0.3, so the shiver fades in
    // and out without a jump.
    const float a = windUpShiver * std::sin(k / 0.6f * kPi);
    return Vec3(std::sin(now * 83) * a, 0, std::sin(now * 67 + 1) * a);
}

Animator* ModelRenderer::FindAnimator() const {
    Animator* a = GetComponentInParent<Animator>();
    return a && a->isActiveAndEnabled() && a->hasController() ? a : nullptr;
}

void ModelRenderer::Pose(float now, std::vector<Mat4>& joints) {
    if (!model) return joints.clear();
    const Model& mdl = *model;
    // How fast the node moves, smoothed, and how far along the run cycle that has carried it.
    const Vec3 position = transform().position();
    const float dt = now - lastTime_;
    const Quat rotation = transform().rotation();
    // The first call after enabling, a repeated time and a long hitch give no usable speed, so
    // they are not measured. The last values are still stored below, and the next step starts from
    // here.
    if (tracking_ && dt > 0 && dt < 0.5f) {
        const Vec3 step = position - lastPosition_;
        // The dot product is taken without its sign because q and -q are the same rotation.
        // Turning on the spot also ends the rest.
        const bool still = glm::length(step) < 1e-4f && std::abs(glm::dot(rotation, lastRotation_)) > 0.999999f;
        rest_ = still ? rest_ + dt : 0;
        // Up quickly near the wind-up's end, back down gently once the trap is on its way.
        const float k = WindUpShare();
        const float up = windUpRise * std::clamp((k - 0.55f) / 0.3f, 0.0f, 1.0f);
        // Once the node moves, the share drops to 0 and so does up; the max then lets the spikes
        // sink evenly over kSpikeSettleSeconds instead of snapping down.
        spikeRise_ = std::max(up, spikeRise_ - dt * windUpRise / kSpikeSettleSeconds);
        const float measured = glm::length(Vec2(step.x, step.z)) / dt;
        // The exponential makes the smoothing independent of frame rate; at 60 frames a second it
        // closes about 18% of the gap each frame.
        speed_ += (measured - speed_) * (1 - std::exp(-dt * 12));
        // Uses the same 0.45 floor as the run's swing, so the cycle keeps turning at low speed: by
        // default at least 1.8 / 1.4, about 1.3 cycles a second.
        phase_ += dt * std::max(speed_, mdl.motion.fullRunSpeed * 0.45f) / mdl.motion.stride;
        phase_ -= std::floor(phase_);
    }
    tracking_ = true;
    lastRotation_ = rotation;
    lastPosition_ = position;
    lastTime_ = now;

    static const PoseStyle kinds;
    Deltas d{};
    const Animator* animator = animate ? FindAnimator() : nullptr;
    const Motion in{mdl.motion, now, speed_, phase_};
    if (animator) {
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
        d = Evaluate(kinds.KindOf(info.name), info.name, info.normalizedTime, in);
        if (animator->IsInTransition()) {
            const AnimatorStateInfo next = animator->GetNextAnimatorStateInfo();
            Blend(d, Evaluate(kinds.KindOf(next.name), next.name, next.normalizedTime, in), animator->transitionWeight());
        }
    } else if (animate) {
        // Without a usable animator the model still breathes; with animate off, d stays zero and
        // the bind pose is drawn.
        d = Evaluate(PoseStyle::Kind::Idle, "", 0, in);
    }
    // A hit snaps the chest back and lets it recover.
    const float age = now - lastHit_;
    if (animate && age >= 0 && age < 0.3f) {
        // Zero at both ends of the 0.3 seconds. At 0.15 it is 0.75, which with hitFlinch 14 takes
        // 10.5 degrees off the spine's pitch, on top of the state's own pose.
        const float k = std::sin(std::min(1.0f, age / 0.3f) * kPi) * (1 - age / 0.3f * 0.5f);
        At(d, JointRole::Spine).euler.x -= mdl.motion.hitFlinch * k;
        At(d, JointRole::Head).euler.x -= mdl.motion.hitFlinch * 0.6f * k;
        At(d, JointRole::Root).offset.z -= 0.08f * k;
    }
    local_.resize(mdl.joints.size());
    for (size_t i = 0; i < mdl.joints.size(); ++i) {
        const ModelJoint& j = mdl.joints[i];
        const Delta& delta = d[static_cast<size_t>(j.role)];
        const bool moved = j.role != JointRole::None;
        // The shift is added in the parent's axes, while the turn comes after the bind rotation
        // and so acts about the joint's own axes.
        local_[i] = moved ? math::TRS(j.position + delta.offset, j.rotation * math::Euler(delta.euler), Vec3(1))
                          : math::TRS(j.position, j.rotation, Vec3(1));
    }
    mdl.Compose(local_, joints);
}

void ModelRenderer::OnEnable() {
    // A pooled object coming back starts clean: no old flash, no jump in the measured speed.
    tracking_ = false;
    speed_ = 0;
    rest_ = 0;
    spikeRise_ = 0;
    lastHit_ = -1e9f;
    warnUntil_ = -1e9f;
    popups_.clear();
}

void ModelRenderer::Describe(Fields& f) {
    f.Field("model", model)
        .Field("scale", scale)
        .Field("tint", tint)
        .Field("animate", animate)
        .Field("castShadows", castShadows)
        .Field("blobShadow", blobShadow)
        .Field("flashSeconds", flashSeconds)
        .Field("flashColor", flashColor)
        .Field("damageNumbers", damageNumbers)
        .Field("windUp", windUp)
        .Field("warnColor", warnColor)
        .Field("warnPulse", warnPulse)
        .Field("warnPulseRise", warnPulseRise)
        .Field("windUpShiver", windUpShiver)
        .Field("windUpRise", windUpRise);
}

} // namespace gm
