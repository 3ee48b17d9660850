// The bot's fight and walk: where to go (the nearest enemy kept at range, the money cases, the lift),
// what to keep off (bullets, traps, a boss's blow, a meteor's circle), when to dash, and how to get
// unstuck.
#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "app/BotSight.h"
#include "characters/MapController.h"
#include "characters/PlayerController.h"
#include "characters/MoneyCase.h"
#include "combat/SpellMeteor.h"
#include "combat/ElevatorController.h"
#include "combat/MoveController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace gunman {

namespace {

constexpr double kDashCooldown = 1.15;  // the game's is 1 s from the start of a dash
constexpr float kDashLength = 5.5f;
constexpr float kDashTrapClearance = 0.9f;  // how near a dash may pass a trap
constexpr float kBladeClose = 1.8f;         // a blade this near is dashed away from
constexpr float kTravelDashChance = 0.15f;  // of a frame's dash on the way somewhere far
// Keeping range: a share of the gun's sight, within bounds; nearer than a share of that it backs off.
constexpr float kRangeOfSight = 0.75f;
constexpr float kRangeMin = 3.5f;
constexpr float kRangeMax = 9.0f;
constexpr float kTooCloseToABlade = 0.75f;
constexpr float kTooCloseToAGun = 0.45f;
constexpr float kFarBeyondRange = 6;  // this far past its range it is travelling, not fighting
constexpr float kCircleSpeed = 0.6f;
constexpr double kStrafeFlipEvery = 2.5;  // seconds between turns of the way it circles, give or take
constexpr float kStrafeFlipJitter = 1.5f;
constexpr float kAvoidanceWeight = 2.0f;
// Getting unstuck: how often it checks, how little movement is stuck, how long it tries another way.
constexpr double kStuckCheckEvery = 1.5;
constexpr float kStuckDistance = 0.4f;
constexpr double kEscapeTime = 0.6;
// Headway towards a path's goal: reached, moved, made, and how long it goes round without it.
constexpr float kGoalReached = 1.5f;
constexpr float kGoalMoved = 3.0f;
constexpr float kHeadway = 1.0f;
constexpr double kDetourTime = 1.5;
constexpr float kTrapMargin = 2.0f;
constexpr float kBulletMargin = 1.2f;
constexpr float kBulletHorizon = 1.2f;  // seconds ahead a bullet counts as incoming
// Hearts: how low the health must be before one is fetched in a fight, and how near that one must be.
constexpr float kLowHealth = 2;
constexpr float kHeartNear = 6;
// From a meteor's centre: its reach (1), the player's radius and a step to spare.
constexpr float kMeteorMargin = 2.2f;

} // namespace

gm::Vec3 Bot::Decide(gm::Scene& scene, PlayerController& player, bool& dash) {
    const double now = gm::Time::timeAsDouble();
    const gm::Vec3 at = bot::Flat(player.transform().position());
    const std::vector<bot::Enemy> enemies = bot::LiveEnemies(scene);
    if (now >= nextStrafeFlip_) {
        strafeSign_ = -strafeSign_;
        nextStrafeFlip_ = now + kStrafeFlipEvery + Jitter(kStrafeFlipJitter);
    }
    bool travelling = false;
    const gm::Vec3 want = Goal(scene, player, at, enemies, travelling);
    bool urgent = false;
    mindsTraps_ = MindsTraps();
    gm::Vec3 dir = bot::Unit(want + Avoidance(scene, at, urgent) * kAvoidanceWeight);
    dir = Unstick(at, want, dir);
    const gm::Vec3 dashDir = LateDash(Dash(scene, at, enemies, dir, urgent, travelling));
    if (dashDir != gm::Vec3(0)) {
        dash = true;
        dir = dashDir;
    }
    return AimError(dir);
}

gm::Vec3 Bot::LateDash(const gm::Vec3& dashDir) {
    if (skill_.IsExpert()) return dashDir;
    if (dashDir == gm::Vec3(0)) {
        dashWantedSince_ = -1;
        return dashDir;
    }
    const double now = gm::Time::timeAsDouble();
    if (dashWantedSince_ < 0) {
        dashWantedSince_ = now;
        dashMissed_ = SkillRoll() < skill_.dashMissChance;
    }
    if (dashMissed_ || now - dashWantedSince_ < skill_.dashLateSeconds) return gm::Vec3(0);
    dashWantedSince_ = -1;  // made: the next one is late again
    return dashDir;
}

gm::Vec3 Bot::AimError(const gm::Vec3& dir) {
    if (skill_.aimErrorDegrees <= 0 || dir == gm::Vec3(0)) return dir;
    const double now = gm::Time::timeAsDouble();
    if (now >= aimErrorUntil_) {
        aimError_ = std::normal_distribution<float>(0, skill_.aimErrorDegrees)(skillRng_);
        aimErrorUntil_ = now + skill_.aimHoldSeconds;
    }
    return bot::Turn(dir, aimError_) * glm::length(dir);
}

bool Bot::MindsTraps() {
    if (skill_.trapCarelessEvery <= 0) return true;
    const double now = gm::Time::timeAsDouble();
    if (now >= nextCarelessCheck_) {
        nextCarelessCheck_ = now + skill_.trapCarelessEvery;
        if (SkillRoll() < skill_.trapCarelessChance) carelessUntil_ = now + skill_.trapCarelessSeconds;
    }
    return now >= carelessUntil_;
}

bool Bot::Noticed(std::unordered_map<uint64_t, double>& firstSeen, uint64_t key, double now, double after) const {
    if (after <= 0) return true;
    const auto [it, fresh] = firstSeen.try_emplace(key, now);
    return !fresh && now - it->second >= after;
}

gm::Vec3 Bot::Goal(gm::Scene& scene, const PlayerController& player, const gm::Vec3& at, const std::vector<bot::Enemy>& enemies,
                   bool& travelling) {
    GameMode mode = GameMode::Normal;
    if (auto* map = scene.FindObjectOfType<MapController>()) mode = map->gameMode;
    travellingPath_ = false;
    travelling = false;
    // The map's own enemies hold the lift shut, but the player's gun takes any enemy in sight: the bot
    // fights whatever is alive, waves included, and heads for the lift when nothing is left.
    const bool anyLeft = !enemies.empty();
    // Closed cases pay when walked into: on a collection map they are the point, elsewhere the bot
    // takes them on its way to the lift once the fight is over.
    if (const gm::GameObject* moneyCase = mode == GameMode::Collection || !anyLeft ? CaseToCollect(scene, at) : nullptr) {
        travellingPath_ = travelling = true;
        return path_.Step(scene, at, bot::Flat(moneyCase->transform().position()));
    }
    // Hurt, it takes the hearts it passed once the fight is over, and a near one in the fight when
    // one more blow could end it.
    if (const gm::GameObject* heart = mode == GameMode::Collection ? nullptr : HeartToTake(scene, at, anyLeft, player.GetMaxValue())) {
        travellingPath_ = travelling = true;
        return path_.Step(scene, at, bot::Flat(heart->transform().position()));
    }
    if (!anyLeft || mode == GameMode::Collection) {
        auto* exit = scene.FindObjectOfType<ElevatorController>();
        if (!exit) return gm::Vec3(0);
        gm::BoxCollider* box = exit->box.Get();
        const gm::Vec3 lift = box ? box->bounds().center : exit->transform().position();
        travellingPath_ = travelling = true;
        return path_.Step(scene, at, bot::Flat(lift));
    }
    const bot::Enemy* nearest = nullptr;
    for (const bot::Enemy& e : enemies)
        if (!nearest || glm::distance(e.position, at) < glm::distance(nearest->position, at)) nearest = &e;
    const float d = glm::distance(nearest->position, at);
    float range = std::clamp(player.fovDistance * kRangeOfSight + rangeBias_, kRangeMin, kRangeMax);
    float close = range * (nearest->melee ? kTooCloseToABlade : kTooCloseToAGun);
    bot::KeepOutOfReach(*nearest, player.fovDistance, range, close);
    const gm::Vec3 toEnemy = bot::Unit(nearest->position - at);
    if (d > range || Blocked(at, nearest->position)) {
        travellingPath_ = true;
        travelling = d > range + kFarBeyondRange;
        return path_.Step(scene, at, nearest->position);
    }
    if (d < close) return OpenDirection(at, -toEnemy);
    // In range: circle it, so its shots miss while the player's guns do the work.
    return OpenDirection(at, bot::Turn(toEnemy, 90 * strafeSign_)) * kCircleSpeed;
}

gm::Vec3 Bot::Unstick(const gm::Vec3& at, const gm::Vec3& want, gm::Vec3 dir) {
    const double now = gm::Time::timeAsDouble();
    // Stuck against something: try another way for a moment.
    if (now - lastCheckTime_ > kStuckCheckEvery) {
        if (glm::length(want) > 0.1f && glm::distance(at, lastCheckPos_) < kStuckDistance) {
            escapeDir_ = bot::Turn(dir == gm::Vec3(0) ? gm::Vec3(0, 0, 1) : dir, 90 + Jitter(60) + (Jitter(1) < 0 ? 180 : 0));
            escapeUntil_ = now + kEscapeTime;
        }
        lastCheckPos_ = at;
        lastCheckTime_ = now;
    }
    // Walking somewhere and getting no nearer for a while, though moving (a blade swinging across the
    // way pushes it back each time it steps in): go round, one side and then the other.
    const bool pathing = travellingPath_ && glm::distance(path_.goal(), bot::Flat(at)) > kGoalReached;
    if (!pathing || glm::distance(path_.goal(), headwayGoal_) > kGoalMoved) {
        headwayGoal_ = path_.goal();
        headwayBest_ = glm::distance(bot::Flat(at), path_.goal());
        headwaySince_ = now;
    } else if (const float d = glm::distance(bot::Flat(at), path_.goal()); d < headwayBest_ - kHeadway) {
        headwayBest_ = d;
        headwaySince_ = now;
    } else if (now - headwaySince_ > kNoHeadway && now >= escapeUntil_) {
        detourSign_ = -detourSign_;
        escapeDir_ = bot::Turn(bot::Unit(path_.goal() - at), 90 * detourSign_);
        escapeUntil_ = now + kDetourTime;
        headwaySince_ = now;
    }
    return now < escapeUntil_ ? OpenDirection(at, escapeDir_) : dir;
}

gm::Vec3 Bot::Dash(gm::Scene& scene, const gm::Vec3& at, const std::vector<bot::Enemy>& enemies, const gm::Vec3& dir, bool urgent,
                   bool travelling) {
    if (gm::Time::timeAsDouble() - finger_.lastDash() <= kDashCooldown) return gm::Vec3(0);
    // Out of a bullet's way, away from a boss's blow or a blade at arm's length, or to cover open ground.
    const bot::Enemy* melee = nullptr;
    for (const bot::Enemy& e : enemies)
        if (e.melee && glm::distance(e.position, at) < kBladeClose &&
            (!melee || glm::distance(e.position, at) < glm::distance(melee->position, at)))
            melee = &e;
    gm::Vec3 dashDir(0);
    const gm::Vec3 dodge = bot::BossDodge(enemies, at, strafeSign_);
    if (urgent) {
        dashDir = dir;
    } else if (dodge != gm::Vec3(0)) {
        dashDir = OpenDirection(at, dodge);
    } else if (melee) {
        dashDir = OpenDirection(at, bot::Unit(at - melee->position));
    } else if (travelling && Jitter(1) > 1 - 2 * kTravelDashChance) {
        dashDir = dir;
    }
    if (dashDir == gm::Vec3(0) || Blocked(at, at + dashDir * kDashLength)) return gm::Vec3(0);
    // Never into a trap (unless the traps are out of mind for the moment).
    if (!mindsTraps_) return dashDir;
    for (gm::GameObject* o : scene.FindGameObjectsWithTag("Obstacle")) {
        if (!o->activeInHierarchy()) continue;
        auto* c = o->GetComponent<gm::Collider>();
        if (!c || !c->isActiveAndEnabled()) continue;
        for (float s = 0; s <= kDashLength; s += 0.5f)
            if (glm::distance(bot::ClosestOnBounds(c->bounds(), at + dashDir * s), at + dashDir * s) < kDashTrapClearance)
                return gm::Vec3(0);
    }
    return dashDir;
}

const gm::GameObject* Bot::Pursue(const std::vector<const gm::GameObject*>& candidates, const gm::Vec3& at, Pursuit& pursuit) {
    const double now = gm::Time::timeAsDouble();
    const gm::GameObject* best = nullptr;
    for (const gm::GameObject* o : candidates) {
        if (std::find(pursuit.givenUp.begin(), pursuit.givenUp.end(), o->Handle()) != pursuit.givenUp.end()) continue;
        if (!best || glm::distance(bot::Flat(o->transform().position()), at) < glm::distance(bot::Flat(best->transform().position()), at))
            best = o;
    }
    if (!best) return nullptr;
    const gm::ObjectId id = best->Handle();
    if (id != pursuit.target) {
        pursuit.target = id;
        pursuit.since = now;
    } else if (now - pursuit.since > kGiveUpAfter) {
        pursuit.givenUp.push_back(id);
        return Pursue(candidates, at, pursuit);
    }
    return best;
}

const gm::GameObject* Bot::CaseToCollect(gm::Scene& scene, const gm::Vec3& at) {
    std::vector<const gm::GameObject*> closed;
    for (MoneyCase* c : scene.FindObjectsOfType<MoneyCase>())
        if (!c->Opened() && c->gameObject()->activeInHierarchy()) closed.push_back(c->gameObject());
    return Pursue(closed, at, cases_);
}

const gm::GameObject* Bot::HeartToTake(gm::Scene& scene, const gm::Vec3& at, bool fighting, float full) {
    if (forgetsHearts_ || health_ >= full || (fighting && health_ > kLowHealth)) return nullptr;
    std::vector<const gm::GameObject*> hearts;
    for (gm::GameObject* o : scene.FindGameObjectsWithTag("ItemHealth"))
        if (o->activeInHierarchy() && (!fighting || glm::distance(bot::Flat(o->transform().position()), at) < kHeartNear))
            hearts.push_back(o);
    return Pursue(hearts, at, hearts_);
}

void Bot::TrackMovers(gm::Scene& scene) {
    threats_.clear();
    const float dt = gm::Time::deltaTime();
    std::unordered_map<uint64_t, gm::Vec3> seen;
    for (MoveController* m : scene.FindObjectsOfType<MoveController>()) {
        const gm::ObjectId id = m->gameObject()->Handle();
        const uint64_t key = id.Key();
        const gm::Vec3 p = bot::Flat(m->transform().position());
        seen[key] = p;
        auto it = moverSeen_.find(key);
        if (it == moverSeen_.end() || dt <= 0) continue;
        const gm::Vec3 v = (p - it->second) / dt;
        if (glm::length(v) > 1 && glm::length(v) < 200 && Noticed(threatSeen_, key, gm::Time::timeAsDouble(), skill_.reactionSeconds))
            threats_.push_back({p, v});
    }
    moverSeen_.swap(seen);
    // A flying thing gone (or taken back into its pool) is new when it is seen again.
    std::erase_if(threatSeen_, [&](const auto& entry) { return !moverSeen_.contains(entry.first); });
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
        if (!mindsTraps_) break;
        if (!o->activeInHierarchy()) continue;
        auto* c = o->GetComponent<gm::Collider>();
        if (!c || !c->isActiveAndEnabled()) continue;
        const gm::Bounds b = c->bounds();
        const gm::Vec3 nearest = bot::ClosestOnBounds(b, at);
        const float d = glm::distance(nearest, at);
        if (d > kTrapMargin) continue;
        gm::Vec3 away = d > 1e-3f ? (at - nearest) / d : bot::Unit(at - bot::Flat(b.center));
        // Caught between a trap and a wall, straight away from the trap is into the wall, and he would
        // stand in the trap for every blow: he steps out along the wall instead.
        if (Blocked(at, at + away * kTrapMargin)) away = OpenDirection(at, away);
        push += away * (kTrapMargin - d) * 1.5f;
    }
    return push;
}

// A meteor's warning circle on the floor is ground to leave while it lasts: the rock lands there.
gm::Vec3 Bot::MeteorAvoidance(gm::Scene& scene, const gm::Vec3& at, bool& urgent) {
    gm::Vec3 push(0);
    for (SpellMeteor* m : scene.FindObjectsOfType<SpellMeteor>()) {
        gm::GameObject* circle = m->warningCircle.Get();
        if (!circle || !circle->activeInHierarchy()) {
            meteorSeen_.erase(m->gameObject()->Handle().Key());
            continue;
        }
        const gm::Vec3 centre = bot::Flat(m->transform().position());
        const float d = glm::distance(centre, at);
        if (d > kMeteorMargin) continue;
        if (!Noticed(meteorSeen_, m->gameObject()->Handle().Key(), gm::Time::timeAsDouble(), skill_.meteorLeaveSeconds)) continue;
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

} // namespace gunman
