// The bot's fight and walk: where to go (the nearest enemy kept at range, the money cases, the lift),
// what to keep off (bullets, traps, a boss's blow, a meteor's circle), when to dash, and how to get
// unstuck.
#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "app/BotSight.h"
#include "characters/MapController.h"
#include "characters/PlayerController.h"
#include "characters/ValiController.h"
#include "combat/BulletMagic2.h"
#include "combat/ElevatorController.h"
#include "combat/MoveController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

constexpr double kDashCooldown = 1.15;  // the game's is 1 s from the start of a dash
constexpr float kDashLength = 5.5f;
constexpr float kTrapMargin = 2.0f;
constexpr float kBulletMargin = 1.2f;
constexpr float kBulletHorizon = 1.2f;  // seconds ahead a bullet counts as incoming
// From a meteor's centre: its reach (1), the player's radius and a step to spare.
constexpr float kMeteorMargin = 2.2f;

} // namespace

gm::Vec3 Bot::Decide(gm::Scene& scene, PlayerController& player, bool& dash) {
    const double now = gm::Time::timeAsDouble();
    const gm::Vec3 at = bot::Flat(player.transform().position());
    const std::vector<bot::Enemy> enemies = bot::LiveEnemies(scene);
    GameMode mode = GameMode::Normal;
    if (auto* map = scene.FindObjectOfType<MapController>()) mode = map->gameMode;
    auto* exit = scene.FindObjectOfType<ElevatorController>();

    if (now >= nextStrafeFlip_) {
        strafeSign_ = -strafeSign_;
        nextStrafeFlip_ = now + 2.5 + Jitter(1.5f);
    }

    gm::Vec3 want(0);
    travellingPath_ = false;
    bool travelling = false;  // heading for something far away, not fighting
    const bot::Enemy* melee = nullptr;
    // The map's own enemies hold the lift shut, but the player's gun takes any enemy in sight: the bot
    // fights whatever is alive, waves included, and heads for the lift when nothing is left.
    const bool anyListed = !enemies.empty();
    for (const bot::Enemy& e : enemies)
        if (e.melee && glm::distance(e.position, at) < 1.8f && (!melee || glm::distance(e.position, at) < glm::distance(melee->position, at)))
            melee = &e;
    // Closed cases pay when walked into: on a collection map they are the point, elsewhere the bot
    // takes them on its way to the lift once the fight is over.
    const gm::GameObject* moneyCase = mode == GameMode::Collection || !anyListed ? CaseToCollect(scene, at) : nullptr;
    if (moneyCase) {
        want = path_.Step(scene, at, bot::Flat(moneyCase->transform().position()));
        travellingPath_ = true;
        travelling = true;
    } else if (!anyListed || mode == GameMode::Collection) {
        if (exit) {
            gm::BoxCollider* box = exit->box.Get();
            const gm::Vec3 lift = box ? box->bounds().center : exit->transform().position();
            want = path_.Step(scene, at, bot::Flat(lift));
            travellingPath_ = true;
            travelling = true;
        }
    } else {
        const bot::Enemy* nearest = nullptr;
        for (const bot::Enemy& e : enemies)
            if (!nearest || glm::distance(e.position, at) < glm::distance(nearest->position, at)) nearest = &e;
        const float d = glm::distance(nearest->position, at);
        float range = std::clamp(player.fovDistance * 0.75f + rangeBias_, 3.5f, 9.0f);
        float close = nearest->melee ? range * 0.75f : range * 0.45f;
        bot::KeepOutOfReach(*nearest, player.fovDistance, range, close);
        const gm::Vec3 toEnemy = bot::Unit(nearest->position - at);
        if (d > range || Blocked(at, nearest->position)) {
            want = path_.Step(scene, at, nearest->position);
            travellingPath_ = true;
            travelling = d > range + 6;
        } else if (d < close) {
            want = OpenDirection(at, -toEnemy);
        } else {
            // In range: circle it, so its shots miss while the player's guns do the work.
            want = OpenDirection(at, bot::Turn(toEnemy, 90 * strafeSign_)) * 0.6f;
        }
    }

    bool urgent = false;
    gm::Vec3 dir = bot::Unit(want + Avoidance(scene, at, urgent) * 2.0f);

    // Stuck against something: try another way for a moment.
    if (now - lastCheckTime_ > 1.5) {
        if (glm::length(want) > 0.1f && glm::distance(at, lastCheckPos_) < 0.4f) {
            escapeDir_ = bot::Turn(dir == gm::Vec3(0) ? gm::Vec3(0, 0, 1) : dir, 90 + Jitter(60) + (Jitter(1) < 0 ? 180 : 0));
            escapeUntil_ = now + 0.6;
        }
        lastCheckPos_ = at;
        lastCheckTime_ = now;
    }
    // Walking somewhere and getting no nearer for a while, though moving (a blade swinging across the
    // way pushes it back each time it steps in): go round, one side and then the other.
    const bool pathing = travellingPath_ && glm::distance(path_.goal(), bot::Flat(at)) > 1.5f;
    if (!pathing || glm::distance(path_.goal(), headwayGoal_) > 3.0f) {
        headwayGoal_ = path_.goal();
        headwayBest_ = glm::distance(bot::Flat(at), path_.goal());
        headwaySince_ = now;
    } else if (const float d = glm::distance(bot::Flat(at), path_.goal()); d < headwayBest_ - 1.0f) {
        headwayBest_ = d;
        headwaySince_ = now;
    } else if (now - headwaySince_ > kNoHeadway && now >= escapeUntil_) {
        detourSign_ = -detourSign_;
        escapeDir_ = bot::Turn(bot::Unit(path_.goal() - at), 90 * detourSign_);
        escapeUntil_ = now + 1.5;
        headwaySince_ = now;
    }
    if (now < escapeUntil_) dir = OpenDirection(at, escapeDir_);

    // Dashing: out of a bullet's way, away from a blade, or to cover open ground.
    if (now - finger_.lastDash() > kDashCooldown) {
        gm::Vec3 dashDir(0);
        const gm::Vec3 dodge = bot::BossDodge(enemies, at, strafeSign_);
        if (urgent) {
            dashDir = dir;
        } else if (dodge != gm::Vec3(0)) {
            dashDir = OpenDirection(at, dodge);
        } else if (melee) {
            dashDir = OpenDirection(at, bot::Unit(at - melee->position));
        } else if (travelling && Jitter(1) > 0.7f) {
            dashDir = dir;
        }
        if (dashDir != gm::Vec3(0) && !Blocked(at, at + dashDir * kDashLength)) {
            bool intoTrap = false;
            for (gm::GameObject* o : scene.FindGameObjectsWithTag("Obstacle")) {
                if (!o->activeInHierarchy()) continue;
                auto* c = o->GetComponent<gm::Collider>();
                if (!c || !c->isActiveAndEnabled()) continue;
                for (float s = 0; s <= kDashLength && !intoTrap; s += 0.5f)
                    intoTrap = glm::distance(bot::ClosestOnBounds(c->bounds(), at + dashDir * s), at + dashDir * s) < 0.9f;
                if (intoTrap) break;
            }
            if (!intoTrap) {
                dash = true;
                dir = dashDir;
            }
        }
    }
    return dir;
}


const gm::GameObject* Bot::CaseToCollect(gm::Scene& scene, const gm::Vec3& at) {
    const double now = gm::Time::timeAsDouble();
    const ValiController* best = nullptr;
    for (ValiController* c : scene.FindObjectsOfType<ValiController>()) {
        if (c->Opened() || !c->gameObject()->activeInHierarchy()) continue;
        const gm::ObjectId id = c->gameObject()->Handle();
        if (std::find(casesGivenUp_.begin(), casesGivenUp_.end(), id) != casesGivenUp_.end()) continue;
        if (!best || glm::distance(bot::Flat(c->transform().position()), at) < glm::distance(bot::Flat(best->transform().position()), at))
            best = c;
    }
    if (!best) return nullptr;
    // A case it cannot get to (a trap in the way every time) is left after a while, as a person would.
    const gm::ObjectId id = best->gameObject()->Handle();
    if (id != caseTarget_) {
        caseTarget_ = id;
        caseSince_ = now;
    } else if (now - caseSince_ > kCaseGiveUp) {
        casesGivenUp_.push_back(id);
        return CaseToCollect(scene, at);
    }
    return best->gameObject();
}


void Bot::TrackMovers(gm::Scene& scene) {
    threats_.clear();
    const float dt = gm::Time::deltaTime();
    std::unordered_map<uint64_t, gm::Vec3> seen;
    for (MoveController* m : scene.FindObjectsOfType<MoveController>()) {
        const gm::ObjectId id = m->gameObject()->Handle();
        const uint64_t key = (static_cast<uint64_t>(id.index) << 32) | id.generation;
        const gm::Vec3 p = bot::Flat(m->transform().position());
        seen[key] = p;
        auto it = moverSeen_.find(key);
        if (it == moverSeen_.end() || dt <= 0) continue;
        const gm::Vec3 v = (p - it->second) / dt;
        if (glm::length(v) > 1 && glm::length(v) < 200) threats_.push_back({p, v});
    }
    moverSeen_.swap(seen);
}

gm::Vec3 Bot::Avoidance(gm::Scene& scene, const gm::Vec3& at, bool& urgent) {
    gm::Vec3 push(0);
    for (const Threat& b : threats_) {
        const float speed2 = glm::dot(b.velocity, b.velocity);
        const float t = glm::dot(at - b.position, b.velocity) / speed2;
        if (t < 0 || t > kBulletHorizon) continue;  // going away, or far off
        const gm::Vec3 pass = b.position + b.velocity * t;
        const float miss = glm::distance(pass, at);
        if (miss > kBulletMargin) continue;
        gm::Vec3 away = bot::Unit(at - pass);
        if (away == gm::Vec3(0)) away = bot::Turn(bot::Unit(b.velocity), 90 * strafeSign_);
        push += away * (kBulletMargin - miss) * (kBulletHorizon - t) * 2.0f;
        if (t < 0.35f && miss < 0.8f) urgent = true;
    }
    push += MeteorAvoidance(scene, at, urgent);
    for (gm::GameObject* o : scene.FindGameObjectsWithTag("Obstacle")) {
        if (!o->activeInHierarchy()) continue;
        auto* c = o->GetComponent<gm::Collider>();
        if (!c || !c->isActiveAndEnabled()) continue;
        const gm::Bounds b = c->bounds();
        const gm::Vec3 nearest = bot::ClosestOnBounds(b, at);
        const float d = glm::distance(nearest, at);
        if (d > kTrapMargin) continue;
        const gm::Vec3 away = d > 1e-3f ? (at - nearest) / d : bot::Unit(at - bot::Flat(b.center));
        push += away * (kTrapMargin - d) * 1.5f;
    }
    return push;
}

// A meteor's warning circle on the floor is ground to leave while it lasts: the rock lands there.
gm::Vec3 Bot::MeteorAvoidance(gm::Scene& scene, const gm::Vec3& at, bool& urgent) {
    gm::Vec3 push(0);
    for (BulletMagic2* m : scene.FindObjectsOfType<BulletMagic2>()) {
        gm::GameObject* circle = m->warningCircle.Get();
        if (!circle || !circle->activeInHierarchy()) continue;
        const gm::Vec3 centre = bot::Flat(m->transform().position());
        const float d = glm::distance(centre, at);
        if (d > kMeteorMargin) continue;
        const gm::Vec3 away = d > 1e-3f ? (at - centre) / d : bot::Turn(gm::Vec3(0, 0, 1), 90 * strafeSign_);
        push += away * (kMeteorMargin - d) * 2.0f;
        if (d < kMeteorMargin - 0.6f) urgent = true;
    }
    return push;
}

bool Bot::Blocked(const gm::Vec3& from, const gm::Vec3& to) const {
    const gm::Vec3 a = bot::Flat(from) + gm::Vec3(0, 1, 0);
    const gm::Vec3 d = bot::Flat(to) - bot::Flat(from);
    const float l = glm::length(d);
    if (l < 1e-3f) return false;
    return wallMask_ != 0 &&
           gm::Physics::Raycast(a, d / l, l, gm::LayerMask(wallMask_), nullptr, gm::QueryTriggerInteraction::Ignore);
}

gm::Vec3 Bot::OpenDirection(const gm::Vec3& at, const gm::Vec3& want) const {
    if (want == gm::Vec3(0)) return want;
    for (float turn : {0.0f, 35.0f, -35.0f, 70.0f, -70.0f, 110.0f, -110.0f}) {
        const gm::Vec3 d = bot::Turn(want, turn * strafeSign_);
        if (!Blocked(at, at + d * 1.5f)) return d;
    }
    return bot::Turn(want, 180);
}

