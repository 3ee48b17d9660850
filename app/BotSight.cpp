#include "app/BotSight.h"

#include <algorithm>
#include <cmath>

#include "bosses/BossGolem.h"
#include "bosses/BossKnife.h"
#include "bosses/BossSpear.h"
#include "bosses/BossWolverine.h"
#include "characters/EnemyChaserController.h"
#include "characters/EnemyController.h"
#include "characters/MapController.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace gunman {

namespace bot {

gm::Vec3 Flat(const gm::Vec3& v) { return gm::Vec3(v.x, 0, v.z); }

gm::Vec3 Unit(const gm::Vec3& v) {
    const float l = glm::length(Flat(v));
    return l > 1e-5f ? Flat(v) / l : gm::Vec3(0);
}

gm::Vec3 Turn(const gm::Vec3& v, float degrees) {
    const float r = degrees * gm::math::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return gm::Vec3(v.x * c + v.z * s, 0, -v.x * s + v.z * c);
}

gm::Vec3 ClosestOnBounds(const gm::Bounds& b, const gm::Vec3& p) {
    const gm::Vec3 lo = b.min(), hi = b.max();
    return gm::Vec3(std::clamp(p.x, lo.x, hi.x), 0, std::clamp(p.z, lo.z, hi.z));
}

std::string PathOf(const gm::GameObject& o) {
    std::string path = "/" + o.name;
    for (gm::Transform* t = o.transform().parent(); t; t = t->parent()) path = "/" + t->gameObject().name + path;
    return path;
}

namespace {

// How long before the golem's wind-up ends the bot dashes aside.
constexpr float kLungeLead = 0.12f;

// What a person learns of a melee boss by fighting it: how far its blow reaches.
float ReachOf(const BaseCharacter* c) {
    if (dynamic_cast<const BossKnife*>(c)) return std::sqrt(BossKnife::kReachSquared);
    if (dynamic_cast<const BossSpear*>(c)) return std::sqrt(BossSpear::kReachSquared);
    if (dynamic_cast<const BossGolem*>(c)) return 2.0f;
    if (dynamic_cast<const BossWolverine*>(c)) return std::sqrt(BossWolverine::kClawRangeSquared);
    return 0;
}

// The pose an enemy is in (its animation state) and how long it has held it.
std::string PoseOf(const BaseCharacter* c, float* held = nullptr) {
    gm::Animator* anim = c ? c->GetAnimator() : nullptr;
    if (!anim) return {};
    const gm::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo();
    if (held) *held = info.normalizedTime * info.length;
    return info.name;
}

} // namespace

std::vector<BaseCharacter*> EnemyBodies(gm::Scene& scene) {
    // From the scene's characters rather than from every object's tag: an object's first character
    // is the one that counts.
    std::vector<BaseCharacter*> out;
    const gm::GameObject* last = nullptr;
    for (BaseCharacter* c : scene.FindObjectsOfType<BaseCharacter>()) {
        const gm::GameObject* o = c->gameObject();
        if (o == last) continue;
        last = o;
        if (o->CompareTag("Enemy")) out.push_back(c);
    }
    return out;
}

std::vector<Enemy> LiveEnemies(gm::Scene& scene) {
    std::vector<Enemy> out;
    std::vector<const gm::GameObject*> listed;
    auto* map = scene.FindObjectOfType<MapController>();
    if (map)
        for (const auto& e : map->listEnemies)
            if (EnemyController* c = e.Get()) listed.push_back(c->gameObject());
    for (BaseCharacter* c : EnemyBodies(scene)) {
        if (c->state == State::Die) continue;
        const gm::GameObject* o = c->gameObject();
        if (auto* e = dynamic_cast<EnemyController*>(c); e && e->isDead) continue;
        const float reach = ReachOf(c);
        const bool melee = reach > 0 || dynamic_cast<EnemyChaserController*>(c);
        // Without a map controller there is no list: every enemy counts.
        const bool own = !map || std::find(listed.begin(), listed.end(), o) != listed.end();
        out.push_back({Flat(o->transform().position()), melee, own, reach, c});
    }
    return out;
}

// A melee boss's reach is the distance to keep: the bot stands off just past it while its guns work.
void KeepOutOfReach(const Enemy& e, float sight, float& range, float& close) {
    if (e.reach <= 0) return;
    close = e.reach + 1.0f;
    range = std::max(range, std::min(sight - 0.5f, e.reach + 2.5f));
}

// When to dash from a boss: the golem's wind-up about to end (its lunge goes where the player stands
// then), its close strike (the lunge comes on the next frame), or a knife or spear blow just dealt,
// which leaves a second before the next. Sideways to the lunge, away from a blade.
gm::Vec3 BossDodge(const std::vector<Enemy>& enemies, const gm::Vec3& at, float side) {
    for (const Enemy& e : enemies) {
        if (e.reach <= 0) continue;
        const gm::Vec3 toMe = Unit(at - e.position);
        const float d = glm::distance(e.position, at);
        float held = 0;
        const std::string pose = PoseOf(e.body, &held);
        if (dynamic_cast<const BossGolem*>(e.body)) {
            const bool lungeSoon = pose == "Skill" && held >= BossGolem::kWindUp - kLungeLead;
            const bool strike = pose.rfind("Attack", 0) == 0 && held < 0.2f;
            if (lungeSoon || strike) return Turn(toMe, 90 * side);
        } else if (pose == "Attack" && held < 0.3f && d < e.reach + 1.5f) {
            return toMe;
        }
    }
    return gm::Vec3(0);
}

} // namespace bot

} // namespace gunman
