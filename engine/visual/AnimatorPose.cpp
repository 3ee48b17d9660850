/*
 * Computes a procedural pose from an animation state's name and time. The name is matched by
 * prefix to a kind, and each kind has its own formula for offset, rotation and scale, built afresh
 * on each call with nothing remembered. Idle, Run and Win follow the running time, Attack repeats
 * with each cycle of the state, Hit, Die, Open and Close play once and hold their end, and Dash is
 * a fixed pose.
 */
#include "engine/visual/AnimatorPose.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

GM_REGISTER_COMPONENT(AnimatorPose)

namespace {

constexpr float kPi = 3.14159265358979f;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // An empty prefix matches nothing; otherwise one blank entry in a list would claim every
    // state.
    if (prefix.empty() || prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool Matches(std::string_view state, const std::vector<std::string>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return StartsWithNoCase(state, p); });
}

float Fraction(float t) {
    if (!std::isfinite(t)) return 0;
    // Floor keeps the result from going negative: 2.25 gives 0.25 and -0.25 gives 0.75.
    return t - std::floor(t);
}

} // namespace

PoseStyle::Kind PoseStyle::KindOf(std::string_view state) const {
    // Death first: "DeadRun" is still a death.
    if (Matches(state, dieStates)) return Kind::Die;
    // The first list that matches wins, so with "Run" among the run states and "RunHit" among the
    // hit states, "RunHit" is a hit.
    if (Matches(state, dashStates)) return Kind::Dash;
    if (Matches(state, hitStates)) return Kind::Hit;
    if (Matches(state, attackStates)) return Kind::Attack;
    if (Matches(state, runStates)) return Kind::Run;
    if (Matches(state, winStates)) return Kind::Win;
    if (Matches(state, openStates)) return Kind::Open;
    if (Matches(state, closeStates)) return Kind::Close;
    return Kind::Idle;
}

PoseStyle::Pose PoseStyle::Evaluate(std::string_view state, float normalizedTime, float time) const {
    Pose p;
    // A time that is not finite counts as a finished state.
    const float once = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 1.0f;
    switch (KindOf(state)) {
    case Kind::Idle: {
        const float s = std::sin(time * 2 * kPi / 1.6f);
        // The sine is shifted to 0..1, so the bob rises from the rest height and returns to it,
        // once every 1.6 units of time.
        p.offset.y = bobHeight * (0.5f + 0.5f * s);
        p.scale = Vec3(1 - 0.01f * s, 1 + 0.02f * s, 1 - 0.01f * s);
        break;
    }
    case Kind::Run: {
        // Half a sine wave per step: the bounce peaks once in each step, while the sideways roll
        // changes side from one step to the next.
        const float phase = time * runStepsPerSecond * kPi;
        p.offset.y = runBounce * std::abs(std::sin(phase));
        p.rotation = math::Euler(10, 0, 5 * std::sin(phase));
        break;
    }
    case Kind::Attack: {
        // Zero at both ends of the cycle and full in the middle, so the lunge starts and ends at
        // rest.
        const float s = std::sin(Fraction(normalizedTime) * kPi);
        p.offset.z = lungeDistance * s;
        p.rotation = math::Euler(8 * s, 0, 0);
        break;
    }
    case Kind::Hit: {
        const float s = std::sin(once * kPi);
        p.offset.z = -recoilDistance * s;
        p.rotation = math::Euler(-12 * s, 0, 0);
        break;
    }
    case Kind::Dash: {
        // Narrows the sides to keep the volume: a stretch of 4 gives sides of 0.5. The floor of
        // 0.1 keeps the root and the division valid.
        const float side = 1 / std::sqrt(std::max(0.1f, dashStretch));
        p.scale = Vec3(side, side, dashStretch);
        p.offset.y = 0.1f;
        p.rotation = math::Euler(15, 0, 0);
        break;
    }
    case Kind::Die: {
        // Falls on its back over the first half of the state and stays down.
        const float t = std::min(1.0f, once * 2);
        // Fast at first, then settling: a quarter into the state t is 0.5, eased is 0.75 and the
        // body has tipped 67.5 degrees.
        const float eased = 1 - (1 - t) * (1 - t);
        p.rotation = math::Euler(-90 * eased, 0, 0);
        p.offset.z = -0.3f * eased;
        break;
    }
    case Kind::Open:
    case Kind::Close: {
        // Smoothstep, with no jerk at either end. Open sinks from 0 to openDepth, and Close starts
        // down there and rises back to 0.
        const float eased = once * once * (3 - 2 * once);
        p.offset.y = -openDepth * (KindOf(state) == Kind::Open ? eased : 1 - eased);
        break;
    }
    case Kind::Win: {
        p.offset.y = 0.3f * std::abs(std::sin(time * 2 * kPi));
        // The wrap at 360 keeps the angle small however long the time runs.
        p.rotation = math::Euler(0, std::fmod(time * 180, 360.0f), 0);
        break;
    }
    }
    return p;
}

void PoseStyle::Describe(Fields& f) {
    f.Field("runStates", runStates)
        .Field("attackStates", attackStates)
        .Field("hitStates", hitStates)
        .Field("dashStates", dashStates)
        .Field("dieStates", dieStates)
        .Field("winStates", winStates)
        .Field("openStates", openStates)
        .Field("closeStates", closeStates)
        .Field("bobHeight", bobHeight)
        .Field("runBounce", runBounce)
        .Field("runStepsPerSecond", runStepsPerSecond)
        .Field("lungeDistance", lungeDistance)
        .Field("recoilDistance", recoilDistance)
        .Field("dashStretch", dashStretch)
        .Field("openDepth", openDepth);
}

} // namespace gm
