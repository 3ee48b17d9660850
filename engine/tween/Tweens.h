#pragma once
// Tweens: timed changes of a transform or of any value, run by the scene's TweenManager.
//
//   Tweens::DOMove(transform(), exit, distance * 0.25f).OnComplete([this] { Arrived(); }).SetLink(*this);
//   Tweens::DOMoveX(obj, obj.position().x + range, time).SetEase(Ease::InOutQuad).SetDelay(0.25f);
//   Tweens::DOLocalRotate(lid, {-105, 180, 0}, 0.1f);
//   Tweens::DORotate(pivot, e + Vec3(0, 360, 0), timePerRound, RotateMode::FastBeyond360)
//       .SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
//   Tweens::DOScale(node, 0.9f, 1).SetEase(Ease::Linear).SetDelay(0.9f).SetLoops(-1, LoopType::Yoyo);
//   Tweens::DOLookAt(transform(), point, 0.12f);
//   Tweens::DOShakePosition(camera, 0.1f, 0.35f, 10, 90, false, false);
//   Tweens::To([&] { return fov; }, [&](float v) { fov = v; }, 90, 1).SetTarget(camera);
//   Tweens::DelayedCall(0.5f, [this] { ResetHit(); });  // linked to the component that calls it
//   Tweens::KillTweens(transform());
//   Tweens::KillAll();
//
// A transform tween belongs to the transform's game object and stops, without callbacks, when that
// object is destroyed; a tween given callbacks by a component's code also stops when that component
// goes (Tween::OnComplete). Tweens ease OutQuad unless told otherwise (shakes and delayed calls run
// linearly). Start values are read when a tween starts, after its delay. A killed shake puts its object
// back where the shake found it; every other killed tween stays where it was.
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/internal/TweenManager.h"

namespace gm {

class Object;
class Transform;

namespace Tweens {

// World position; the X/Y/Z forms change one coordinate and leave the others to whoever else moves them.
Tween DOMove(Transform& t, const Vec3& to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
Tween DOLocalMove(Transform& t, const Vec3& to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);

// To Euler angles in degrees, world or local.
Tween DORotate(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);

// Local scale.
Tween DOScale(Transform& t, const Vec3& to, float duration);
Tween DOScale(Transform& t, float to, float duration);

// Turns the transform's forward towards a world point, the short way (the point is read at start).
Tween DOLookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up = Vec3(0, 1, 0));

// Shakes the local position (units) or rotation (degrees) about where it is and ends back there.
// vibrato: swings per second; randomness: degrees (0..180) a swing may stray from reversing the last.
Tween DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);

// Any value through a getter and a setter, in the active scene. Made without a target: SetTarget or
// SetLink ties it to the object whose value it changes.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, const Vec2& to, float duration);
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& to, float duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, const Color& to, float duration);

// A tween of one plain field of a component, targeting that component. The manager stops a tween
// before it steps once its target is gone, so the captured field is never used after the owner dies.
template <class T, class V>
Tween FieldTo(T& owner, V& field, const V& to, float duration) {
    V* f = &field;
    return To([f] { return *f; }, [f](V v) { *f = v; }, to, duration).SetTarget(owner);
}

// Runs fn after the given seconds of game time (unscaled time with ignoreTimeScale).
Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);

// Ends the tweens of a game object (through its transform, or given directly) or of a component, and
// the tweens linked to it. Returns how many ended.
int KillTweens(Transform& t, bool complete = false);
int KillTweens(const Object& target, bool complete = false);
// Every tween of the active scene.
int KillAll(bool complete = false);

} // namespace Tweens
} // namespace gm
