#pragma once
// What the tween manager keeps for one tween. The fields every step reads sit in TweenData; the
// callbacks and the rarer settings live behind a pointer so the per-frame walk stays compact.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace gm {

enum class TweenKind : uint8_t {
    Move,           // position, to.xyz
    MoveAxis,       // one coordinate of the position, to.x
    Rotate,         // the short way; to.xyz are Euler angles until start, then axis.xyz + angle
    RotateEuler,    // Euler angles interpolated, beyond 360 degrees
    Scale,          // local scale, to.xyz
    LookAt,         // world rotation towards the point to.xyz, the short way
    ShakePosition,  // local position offsets along a random path; to.xyz is the strength
    ShakeRotation,  // local rotation offsets (Euler degrees) along a random path
    Value,          // a getter/setter pair, up to four floats
    Call,           // nothing moves; OnComplete is the point
};

enum class TweenSpace : uint8_t { World, Local };

enum class TweenState : uint8_t { Waiting, Running, Ended };

struct TweenExtra {
    std::function<void()> onStart, onUpdate, onComplete;
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;
    std::vector<Vec3> path;  // shake offsets
    Vec3 up{0, 1, 0};        // look-at
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
};

struct TweenData {
    TweenKind kind = TweenKind::Call;
    TweenSpace space = TweenSpace::World;
    TweenState state = TweenState::Waiting;
    uint8_t axis = 0;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    int32_t loops = 1;  // -1: for ever
    int32_t loopsDone = 0;
    float delay = 0;
    float duration = 0;
    float elapsed = 0;  // within the current loop
    ObjectId target;    // dies with it; a GameObject for the transform kinds
    ObjectId owner;     // the game object the target belongs to (KillTweens matches it)
    ObjectId link;
    bool linkChosen = false;  // SetLink or Unlinked was called: no link by default
    Vec4 from{0};       // start value (a quaternion x,y,z,w for the short-way rotations; the offset
                        // applied so far for shakes)
    Vec4 to{0};
    std::unique_ptr<TweenExtra> extra;

    TweenExtra& Extra() {
        if (!extra) extra = std::make_unique<TweenExtra>();
        return *extra;
    }
};

} // namespace gm
