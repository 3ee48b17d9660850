/*
 * Builds tween records and hands them to a scene's TweenManager, which does the stepping.
 * Transform tweens pass through AddTo, which uses the scene of the transform's own object. Value
 * tweens and delayed calls have no object to ask, so they use the active scene and return an empty
 * handle when there is none. Making a tween asks for the manager with Service, while killing uses
 * FindService and returns 0 when it finds no manager. Nothing is stored here between calls.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gm::Tweens {
namespace {

constexpr Ease kDefaultEase = Ease::OutQuad;

// A negative duration becomes 0. So does NaN, because std::max returns its first argument when the
// comparison is false; keep 0.0f first.
TweenData Make(TweenKind kind, float duration) {
    TweenData d;
    d.kind = kind;
    d.duration = std::max(0.0f, duration);
    d.ease = kDefaultEase;
    return d;
}

// Sets both target and owner to the game object, not the transform, which is why killing by
// transform also goes through the game object.
Tween AddTo(Transform& t, TweenData d) {
    GameObject& o = t.gameObject();
    d.target = d.owner = o.Handle();
    return o.scene().Service<TweenManager>().Add(std::move(d));
}

Tween Move(Transform& t, TweenSpace space, const Vec3& to, float duration) {
    TweenData d = Make(TweenKind::Move, duration);
    d.space = space;
    d.to = Vec4(to, 0);
    return AddTo(t, std::move(d));
}

// The end value goes in to.x whatever the axis is: DOMoveZ(t, 5, 1) stores axis 2 and to.x = 5.
Tween MoveAxis(Transform& t, TweenSpace space, uint8_t axis, float to, float duration) {
    TweenData d = Make(TweenKind::MoveAxis, duration);
    d.space = space;
    d.axis = axis;
    d.to.x = to;
    return AddTo(t, std::move(d));
}

// FastBeyond360 needs its own kind because an end angle 360 degrees past the start is the same
// orientation, so only the Euler angles can tell a full turn from no turn. Other modes use Rotate.
Tween Rotate(Transform& t, TweenSpace space, const Vec3& euler, float duration, RotateMode mode) {
    TweenData d = Make(mode == RotateMode::FastBeyond360 ? TweenKind::RotateEuler : TweenKind::Rotate, duration);
    d.space = space;
    d.to = Vec4(euler, 0);
    return AddTo(t, std::move(d));
}

// Here the to field carries the strength per axis, not an end value. The linear ease must be set
// after Make, which puts in the default one.
Tween Shake(Transform& t, TweenKind kind, float duration, const Vec3& strength, int vibrato, float randomness,
            bool snapping, bool fadeOut) {
    TweenData d = Make(kind, duration);
    d.ease = Ease::Linear;
    d.to = Vec4(strength, 0);
    TweenExtra& x = d.Extra();
    x.vibrato = vibrato;
    x.randomness = randomness;
    x.snapping = snapping;
    x.fadeOut = fadeOut;
    return AddTo(t, std::move(d));
}

// The what argument names the public function in the warning, as in "Tweens.To: no active scene".
// Callers must check for null.
TweenManager* ActiveManager(const char* what) {
    Scene* scene = Scene::Active();
    if (!scene) {
        Log::Warningf("Tweens.{}: no active scene", what);
        return nullptr;
    }
    return &scene->Service<TweenManager>();
}

// The getter is only stored here, not called. No target or owner is set, so the tween is tied to
// no object until the caller chains SetTarget or SetLink.
Tween Value(std::function<Vec4()> get, std::function<void(const Vec4&)> set, const Vec4& to, float duration) {
    TweenManager* m = ActiveManager("To");
    if (!m) return {};
    TweenData d = Make(TweenKind::Value, duration);
    d.to = to;
    TweenExtra& x = d.Extra();
    x.get = std::move(get);
    x.set = std::move(set);
    return m->Add(std::move(d));
}

// Must run before the functions are wrapped in lambdas: a lambda around an empty std::function
// makes a non-empty one, so a later check would pass and the first call would throw
// std::bad_function_call.
bool Usable(const auto& get, const auto& set) {
    if (get && set) return true;
    Log::Warning("Tweens.To: a getter and a setter are needed");
    return false;
}

// Looks in the object's own scene first, so tweens can be killed in a scene that is not the active
// one. A component without a game object, or any other kind of Object, falls back to the active
// scene. May return null.
TweenManager* ManagerOf(const Object& o) {
    if (auto* g = dynamic_cast<const GameObject*>(&o)) return g->scene().FindService<TweenManager>();
    if (auto* c = dynamic_cast<const Component*>(&o); c && c->gameObject())
        return c->gameObject()->scene().FindService<TweenManager>();
    Scene* scene = Scene::Active();
    return scene ? scene->FindService<TweenManager>() : nullptr;
}

} // namespace

Tween DOMove(Transform& t, const Vec3& to, float duration) { return Move(t, TweenSpace::World, to, duration); }
Tween DOMoveX(Transform& t, float to, float duration) { return MoveAxis(t, TweenSpace::World, 0, to, duration); }
Tween DOMoveY(Transform& t, float to, float duration) { return MoveAxis(t, TweenSpace::World, 1, to, duration); }
Tween DOMoveZ(Transform& t, float to, float duration) { return MoveAxis(t, TweenSpace::World, 2, to, duration); }
Tween DOLocalMove(Transform& t, const Vec3& to, float duration) { return Move(t, TweenSpace::Local, to, duration); }
Tween DOLocalMoveX(Transform& t, float to, float duration) { return MoveAxis(t, TweenSpace::Local, 0, to, duration); }
Tween DOLocalMoveY(Transform& t, float to, float duration) { return MoveAxis(t, TweenSpace::Local, 1, to, duration); }
Tween DOLocalMoveZ(Transform& t, float to, float duration) { return MoveAxis(t, TweenSpace::Local, 2, to, duration); }

Tween DORotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
    return Rotate(t, TweenSpace::World, euler, duration, mode);
}
Tween DOLocalRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
    return Rotate(t, TweenSpace::Local, euler, duration, mode);
}

Tween DOScale(Transform& t, const Vec3& to, float duration) {
    TweenData d = Make(TweenKind::Scale, duration);
    d.to = Vec4(to, 0);
    return AddTo(t, std::move(d));
}
// One number scales all three axes alike: 0.9 becomes (0.9, 0.9, 0.9).
Tween DOScale(Transform& t, float to, float duration) { return DOScale(t, Vec3(to), duration); }

// The to field holds the point to face, not a rotation.
Tween DOLookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up) {
    TweenData d = Make(TweenKind::LookAt, duration);
    d.to = Vec4(worldPoint, 0);
    d.Extra().up = up;
    return AddTo(t, std::move(d));
}

Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    return Shake(t, TweenKind::ShakePosition, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween DOShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return Shake(t, TweenKind::ShakePosition, duration, strength, vibrato, randomness, snapping, fadeOut);
}
Tween DOShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, TweenKind::ShakeRotation, duration, Vec3(strength), vibrato, randomness, false, fadeOut);
}
Tween DOShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, TweenKind::ShakeRotation, duration, strength, vibrato, randomness, false, fadeOut);
}

// The To overloads share one Vec4 path: the getter's result is padded with zeros and the setter
// takes back just the components it needs. A float of 90 travels as (90, 0, 0, 0) and returns
// through v.x. Color fills all four.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    if (!Usable(get, set)) return {};
    return Value([g = std::move(get)] { return Vec4(g(), 0, 0, 0); },
                 [s = std::move(set)](const Vec4& v) { s(v.x); }, Vec4(to, 0, 0, 0), duration);
}

Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, const Vec2& to, float duration) {
    if (!Usable(get, set)) return {};
    return Value([g = std::move(get)] { return Vec4(g(), 0, 0); },
                 [s = std::move(set)](const Vec4& v) { s(Vec2(v.x, v.y)); }, Vec4(to, 0, 0), duration);
}

Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, const Vec3& to, float duration) {
    if (!Usable(get, set)) return {};
    return Value([g = std::move(get)] { return Vec4(g(), 0); },
                 [s = std::move(set)](const Vec4& v) { s(Vec3(v.x, v.y, v.z)); }, Vec4(to, 0), duration);
}

Tween To(std::function<Color()> get, std::function<void(Color)> set, const Color& to, float duration) {
    if (!Usable(get, set)) return {};
    return Value([g = std::move(get)] { return g().ToVec4(); },
                 [s = std::move(set)](const Vec4& v) { s(Color(v.x, v.y, v.z, v.w)); }, to.ToVec4(), duration);
}

// A tween that changes no value and only uses its completion. Negative seconds count as 0. Without
// an active scene fn is dropped uncalled.
Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    TweenManager* m = ActiveManager("DelayedCall");
    if (!m) return {};
    TweenData d = Make(TweenKind::Call, seconds);
    d.ease = Ease::Linear;
    d.unscaled = ignoreTimeScale;
    // Attaching fn after Add is in time, since a new tween is not stepped while it is being made.
    return m->Add(std::move(d)).OnComplete(std::move(fn));
}

int KillTweens(Transform& t, bool complete) { return KillTweens(t.gameObject(), complete); }

int KillTweens(const Object& target, bool complete) {
    TweenManager* m = ManagerOf(target);
    return m ? m->KillTweens(target, complete) : 0;
}

int KillAll(bool complete) {
    Scene* scene = Scene::Active();
    TweenManager* m = scene ? scene->FindService<TweenManager>() : nullptr;
    return m ? m->KillAll(complete) : 0;
}

} // namespace gm::Tweens
