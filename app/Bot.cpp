#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "bosses/BossGolem.h"
#include "bosses/BossKnife.h"
#include "bosses/BossSpear.h"
#include "bosses/BossWolverine.h"
#include "combat/BulletMagic2.h"
#include "characters/EnemyController.h"
#include "characters/EnemyKnifeController.h"
#include "characters/EnemyTankerController.h"
#include "characters/Joystick.h"
#include "characters/PlayerController.h"
#include "combat/ElevatorController.h"
#include "characters/ValiController.h"
#include "combat/MoveController.h"
#include "engine/anim/Animator.h"
#include "engine/content/EnumNames.h"
#include "engine/content/Layers.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/TypeName.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "characters/MapController.h"
#include "characters/EnemyBonusController.h"
#include "config/ConfigLevelOfDifficult.h"
#include "config/DataConfigFirebase.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "engine/platform/AdPresenter.h"
#include "ui/GameCompleted.h"
#include "ui/GameWaitContinue.h"
#include "ui/ButtonController.h"
#include "ui/RatingPanel.h"
#include "ui/SelectWeapon.h"
#include "ui/SettingController.h"
#include "ui/ShopController.h"
#include "ui/UIController.h"

namespace {

constexpr int kStickFinger = 0;
constexpr int kTapFinger = 1;
constexpr double kDashCooldown = 1.15;  // the game's is 1 s from the start of a dash
constexpr float kDashLength = 5.5f;
constexpr double kPathRefresh = 0.25;
constexpr float kTrapMargin = 2.0f;
constexpr float kBulletMargin = 1.2f;
constexpr float kBulletHorizon = 1.2f;
// From a meteor's centre: its reach (1), the player's radius and a step to spare.
constexpr float kMeteorMargin = 2.2f;  // seconds ahead a bullet counts as incoming
// How long before the golem's wind-up ends the bot dashes aside.
constexpr float kLungeLead = 0.12f;

gm::Vec3 Flat(const gm::Vec3& v) { return gm::Vec3(v.x, 0, v.z); }

gm::Vec3 Unit(const gm::Vec3& v) {
    const float l = glm::length(Flat(v));
    return l > 1e-5f ? Flat(v) / l : gm::Vec3(0);
}

// The direction turned about the vertical axis by degrees (positive turns +z towards +x).
gm::Vec3 Turn(const gm::Vec3& v, float degrees) {
    const float r = degrees * gm::math::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return gm::Vec3(v.x * c + v.z * s, 0, -v.x * s + v.z * c);
}

// The point of a box nearest to p, on the ground plane.
gm::Vec3 ClosestOnBounds(const gm::Bounds& b, const gm::Vec3& p) {
    const gm::Vec3 lo = b.min(), hi = b.max();
    return gm::Vec3(std::clamp(p.x, lo.x, hi.x), 0, std::clamp(p.z, lo.z, hi.z));
}

std::string PathOf(const gm::GameObject& o) {
    std::string path = "/" + o.name;
    for (gm::Transform* t = o.transform().parent(); t; t = t->parent()) path = "/" + t->gameObject().name + path;
    return path;
}

struct Enemy {
    gm::Vec3 position;
    bool melee;
    bool listed;  // one of the map's own enemies, which hold the lift shut
    float reach = 0;  // how far its blade reaches: the bot keeps further off than this
    const BaseCharacter* body = nullptr;  // for this frame's look at its pose
};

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

std::vector<Enemy> LiveEnemies(gm::Scene& scene) {
    std::vector<Enemy> out;
    std::vector<const gm::GameObject*> listed;
    auto* map = scene.FindObjectOfType<MapController>();
    if (map)
        for (const auto& e : map->listEnemies)
            if (EnemyController* c = e.Get()) listed.push_back(c->gameObject());
    for (gm::GameObject* o : scene.FindGameObjectsWithTag("Enemy")) {
        if (!o->activeInHierarchy()) continue;
        auto* c = o->GetComponent<BaseCharacter>();
        if (!c || c->state == State::Die) continue;
        if (auto* e = dynamic_cast<EnemyController*>(c); e && e->isDead) continue;
        const float reach = ReachOf(c);
        const bool melee = reach > 0 || dynamic_cast<EnemyKnifeController*>(c) || dynamic_cast<EnemyTankerController*>(c);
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

} // namespace

Bot::Bot(uint64_t seed, BotRun run) : rng_(seed ^ 0x9e3779b97f4a7c15ull), run_(std::move(run)) {}

Bot::~Bot() {
    if (query_) dtFreeNavMeshQuery(query_);
}

float Bot::Jitter(float spread) { return std::uniform_real_distribution<float>(-spread, spread)(rng_); }

void Bot::Update(gm::Scene& scene) {
    if (finished()) return;
    GameManager* game = scene.FindObjectOfType<GameManager>();
    if (!game) return;  // the loading scene: nothing to play yet
    run_.ObserveMoney(Utils::GetTotalMoney());
    if (!(game->Handle() == game_)) {
        OnLevelLoaded(scene, *game);
        if (finished()) return;
    }
    CountKills(scene);
    const double now = gm::Time::timeAsDouble();
    auto* ui = scene.FindObjectOfType<UIController>();
    run_.Observe(game->gameStage, now, Utils::GetTotalEnemyDead(), ui ? ui->countStar : 0);
    run_.ObserveHealth(Utils::GetCurrentValueHealth());
    run_.ObserveUnsavedWrites(gm::PlayerPrefs::Store().UnsavedWrites());
    verdict_ = run_.CheckStall(now, kStallSeconds);
    if (finished()) {
        gm::Log::Warningf("The bot made no progress on map {} (\"{}\") for {} s of game time; the attempt is recorded "
                          "as stuck and the run ends",
                          GameManager::loadedMapIndex, GameManager::StagePath(GameManager::loadedMapIndex), kStallSeconds);
        // What was on the field, to tell a bot that cannot get somewhere from a map that cannot be won.
        std::string field;
        if (PlayerController* p = scene.FindObjectOfType<PlayerController>())
            field = fmt::format("player at ({:.1f}, {:.1f})", p->transform().position().x, p->transform().position().z);
        for (const Enemy& e : LiveEnemies(scene))
            field += fmt::format("; {} {} at ({:.1f}, {:.1f})", e.listed ? "listed" : "spawned",
                                 e.body ? e.body->gameObject()->name : "?", e.position.x, e.position.z);
        gm::Log::Warningf("The stuck attempt's field: {}", field);
        return;
    }

    if (WaitOutAdvert(scene)) return;
    if (CloseStrayPanel(scene)) return;
    TrackMovers(scene);
    const GameStage stage = game->gameStage;
    PlayerController* player = scene.FindObjectOfType<PlayerController>();
    const bool playing = stage == GameStage::Start || stage == GameStage::Ready || stage == GameStage::Resum;
    if (stage == GameStage::Start && Shop(scene)) return;
    if (playing && player && player->state != State::Die && player->state != State::Win) {
        Play(scene, *player);
    } else {
        ReleaseStick(scene);
        UseScreens(scene, *game);
    }
}

void Bot::OnLevelLoaded(gm::Scene& scene, GameManager& game) {
    game_ = game.Handle();
    wallMask_ = gm::LayerMask::GetMask({"Block"}).value;
    stick_ = nullptr;
    held_ = false;
    dashPhase_ = 0;
    lastDash_ = -10;
    lastTap_ = -10;
    waitPanelSince_ = -1;
    triedContinue_ = false;
    shopDone_ = false;
    shopPick_ = -1;
    casesGivenUp_.clear();
    caseTarget_ = {};
    bonusSeen_ = false;
    bonusTake_ = false;
    bonusTappedAt_ = -1;
    doubledNoted_ = false;
    escapeUntil_ = -1;
    pathTime_ = -10;
    moverSeen_.clear();
    threats_.clear();
    rangeBias_ = Jitter(1.0f);
    strafeSign_ = Jitter(1) < 0 ? -1.0f : 1.0f;
    const double now = gm::Time::timeAsDouble();
    nextStrafeFlip_ = now + 2 + Jitter(1);
    lastCheckTime_ = now;

    LevelAttempt start;
    start.map = GameManager::loadedMapIndex;
    start.savedIndex = GameManager::savedMapIndexAtLoad;
    start.stage = StageController::GetCurrentStage();
    start.level = StageController::GetCurrentLevel();
    start.gun = Utils::GetIndexWeapon();
    start.health = Utils::GetCurrentValueHealth();
    GameMode mode = game.gameMode;
    if (auto* map = scene.FindObjectOfType<MapController>()) mode = map->gameMode;
    const auto& names = gm::EnumNames<GameMode>::Names();
    const auto index = static_cast<size_t>(mode);
    start.mode = index < names.size() ? names[index] : std::to_string(index);
    if (auto* boss = scene.FindObjectOfType<BossController>()) start.boss = gm::TypeName(typeid(*boss));
    // The classifier ran at the scene's creation: what it chose scales every enemy of this attempt.
    static constexpr const char* kClasses[] = {"VeryEasy", "Easy", "Medium", "Hard", "VeryHard"};
    const auto type = static_cast<size_t>(ConfigLevelOfDifficult::typeOfPlayer);
    start.difficulty = type < std::size(kClasses) ? kClasses[type] : std::to_string(type);
    start.enemyHealth = DataConfigFirebase::GetValueHealthEnemyConfigFirebase();
    start.enemyDamage = DataConfigFirebase::GetValueDamageEnemyConfigFirebase();
    start.enemySpeed = DataConfigFirebase::GetValueSpeedEnemyConfigFirebase();
    start.enemyBulletSpeed = DataConfigFirebase::GetValueSpeedWeaponEnemyConfigFirebase();
    killSources_.clear();
    verdict_ = run_.OnLevelLoaded(start, now);
    if (!finished())
        gm::Log::Infof("Bot: map {} (stage {}, level {}, {})", start.map, start.stage, start.level, start.mode);
}

// ---- playing ----

void Bot::Play(gm::Scene& scene, PlayerController& player) {
    if (!stick_ && !FindStick(scene)) return;
    bool dash = false;
    gm::Vec3 dir = Decide(scene, player, dash);
    Steer(scene, dir, dash);
}

gm::Vec3 Bot::Decide(gm::Scene& scene, PlayerController& player, bool& dash) {
    const double now = gm::Time::timeAsDouble();
    const gm::Vec3 at = Flat(player.transform().position());
    const std::vector<Enemy> enemies = LiveEnemies(scene);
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
    const Enemy* melee = nullptr;
    // The map's own enemies hold the lift shut, but the player's gun takes any enemy in sight: the bot
    // fights whatever is alive, waves included, and heads for the lift when nothing is left.
    const bool anyListed = !enemies.empty();
    for (const Enemy& e : enemies)
        if (e.melee && glm::distance(e.position, at) < 1.8f && (!melee || glm::distance(e.position, at) < glm::distance(melee->position, at)))
            melee = &e;
    const gm::GameObject* moneyCase = mode == GameMode::Collection ? CaseToCollect(scene, at) : nullptr;
    if (moneyCase) {
        // A collection map pays for its closed cases: walk into each on the way to the open lift.
        want = PathStep(scene, at, Flat(moneyCase->transform().position()));
        travellingPath_ = true;
        travelling = true;
    } else if (!anyListed || mode == GameMode::Collection) {
        if (exit) {
            gm::BoxCollider* box = exit->box.Get();
            const gm::Vec3 lift = box ? box->bounds().center : exit->transform().position();
            want = PathStep(scene, at, Flat(lift));
            travellingPath_ = true;
            travelling = true;
        }
    } else {
        const Enemy* nearest = nullptr;
        for (const Enemy& e : enemies)
            if (!nearest || glm::distance(e.position, at) < glm::distance(nearest->position, at)) nearest = &e;
        const float d = glm::distance(nearest->position, at);
        float range = std::clamp(player.fovDistance * 0.75f + rangeBias_, 3.5f, 9.0f);
        float close = nearest->melee ? range * 0.75f : range * 0.45f;
        KeepOutOfReach(*nearest, player.fovDistance, range, close);
        const gm::Vec3 toEnemy = Unit(nearest->position - at);
        if (d > range || Blocked(at, nearest->position)) {
            want = PathStep(scene, at, nearest->position);
            travellingPath_ = true;
            travelling = d > range + 6;
        } else if (d < close) {
            want = OpenDirection(at, -toEnemy);
        } else {
            // In range: circle it, so its shots miss while the player's guns do the work.
            want = OpenDirection(at, Turn(toEnemy, 90 * strafeSign_)) * 0.6f;
        }
    }

    bool urgent = false;
    gm::Vec3 dir = Unit(want + Avoidance(scene, at, urgent) * 2.0f);

    // Stuck against something: try another way for a moment.
    if (now - lastCheckTime_ > 1.5) {
        if (glm::length(want) > 0.1f && glm::distance(at, lastCheckPos_) < 0.4f) {
            escapeDir_ = Turn(dir == gm::Vec3(0) ? gm::Vec3(0, 0, 1) : dir, 90 + Jitter(60) + (Jitter(1) < 0 ? 180 : 0));
            escapeUntil_ = now + 0.6;
        }
        lastCheckPos_ = at;
        lastCheckTime_ = now;
    }
    // Walking somewhere and getting no nearer for a while, though moving (a blade swinging across the
    // way pushes it back each time it steps in): go round, one side and then the other.
    const bool pathing = travellingPath_ && glm::distance(pathGoal_, Flat(at)) > 1.5f;
    if (!pathing || glm::distance(pathGoal_, headwayGoal_) > 3.0f) {
        headwayGoal_ = pathGoal_;
        headwayBest_ = glm::distance(Flat(at), pathGoal_);
        headwaySince_ = now;
    } else if (const float d = glm::distance(Flat(at), pathGoal_); d < headwayBest_ - 1.0f) {
        headwayBest_ = d;
        headwaySince_ = now;
    } else if (now - headwaySince_ > kNoHeadway && now >= escapeUntil_) {
        detourSign_ = -detourSign_;
        escapeDir_ = Turn(Unit(pathGoal_ - at), 90 * detourSign_);
        escapeUntil_ = now + 1.5;
        headwaySince_ = now;
    }
    if (now < escapeUntil_) dir = OpenDirection(at, escapeDir_);

    // Dashing: out of a bullet's way, away from a blade, or to cover open ground.
    if (now - lastDash_ > kDashCooldown) {
        gm::Vec3 dashDir(0);
        const gm::Vec3 dodge = BossDodge(enemies, at, strafeSign_);
        if (urgent) {
            dashDir = dir;
        } else if (dodge != gm::Vec3(0)) {
            dashDir = OpenDirection(at, dodge);
        } else if (melee) {
            dashDir = OpenDirection(at, Unit(at - melee->position));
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
                    intoTrap = glm::distance(ClosestOnBounds(c->bounds(), at + dashDir * s), at + dashDir * s) < 0.9f;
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

void Bot::CountKills(gm::Scene& scene) {
    const std::vector<Enemy> alive = LiveEnemies(scene);
    for (gm::GameObject* o : scene.FindGameObjectsWithTag("Enemy")) {
        auto* c = o->GetComponent<BaseCharacter>();
        if (!c) continue;
        const gm::ObjectId id = o->Handle();
        const uint64_t key = (static_cast<uint64_t>(id.index) << 32) | id.generation;
        const bool living = std::any_of(alive.begin(), alive.end(), [&](const Enemy& e) { return e.body == c; });
        auto seen = killSources_.find(key);
        if (living) {
            // The map lists its own enemies at its first-activation step, which may come after the first
            // look: one seen listed at any time was placed.
            const bool listed = std::any_of(alive.begin(), alive.end(), [&](const Enemy& e) { return e.body == c && e.listed; });
            const char* source = dynamic_cast<BossController*>(c)           ? "boss"
                                 : dynamic_cast<EnemyBonusController*>(c) ? "bonus"
                                 : listed                                  ? "placed"
                                                                           : "spawned";
            if (seen == killSources_.end())
                killSources_.emplace(key, source);
            else if (listed && seen->second)
                seen->second = source;
        } else if (!living && seen != killSources_.end() && seen->second) {
            run_.NoteKill(seen->second);
            seen->second = nullptr;  // counted once; the body lies there a while
        }
    }
}

const gm::GameObject* Bot::CaseToCollect(gm::Scene& scene, const gm::Vec3& at) {
    const double now = gm::Time::timeAsDouble();
    const ValiController* best = nullptr;
    for (ValiController* c : scene.FindObjectsOfType<ValiController>()) {
        if (c->Opened() || !c->gameObject()->activeInHierarchy()) continue;
        const gm::ObjectId id = c->gameObject()->Handle();
        if (std::find(casesGivenUp_.begin(), casesGivenUp_.end(), id) != casesGivenUp_.end()) continue;
        if (!best || glm::distance(Flat(c->transform().position()), at) < glm::distance(Flat(best->transform().position()), at))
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

gm::Vec3 Bot::PathStep(gm::Scene& scene, const gm::Vec3& from, const gm::Vec3& to) {
    const double now = gm::Time::timeAsDouble();
    auto* nav = scene.FindService<gm::NavigationWorld>();
    const auto& mesh = nav ? nav->navMesh() : nullptr;
    if (!mesh) return Unit(to - from);
    if (mesh.get() != queryMesh_) {
        if (!query_) query_ = dtAllocNavMeshQuery();
        if (!query_ || dtStatusFailed(query_->init(mesh->detour(), 2048))) return Unit(to - from);
        queryMesh_ = mesh.get();
        meshHold_ = mesh;
        pathTime_ = -10;
    }
    if (now - pathTime_ > kPathRefresh || glm::distance(to, pathGoal_) > 1.0f) {
        pathTime_ = now;
        pathGoal_ = to;
        pathStep_ = to;
        dtQueryFilter filter;
        const float near[3] = {2, 4, 2};
        const float far[3] = {6, 4, 6};
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], end[3];
        if (dtStatusSucceed(query_->findNearestPoly(&from.x, near, &filter, &startRef, start)) && startRef &&
            dtStatusSucceed(query_->findNearestPoly(&to.x, far, &filter, &endRef, end)) && endRef) {
            dtPolyRef polys[256];
            int count = 0;
            query_->findPath(startRef, endRef, start, end, &filter, polys, &count, 256);
            if (count > 0) {
                float corners[3 * 8];
                unsigned char flags[8];
                dtPolyRef refs[8];
                int n = 0;
                query_->findStraightPath(start, end, polys, count, corners, flags, refs, &n, 8);
                for (int i = 0; i < n; ++i) {
                    const gm::Vec3 c(corners[3 * i], 0, corners[3 * i + 2]);
                    if (glm::distance(c, Flat(from)) > 0.4f) {
                        pathStep_ = c;
                        break;
                    }
                }
            }
        }
    }
    return Unit(pathStep_ - from);
}

void Bot::TrackMovers(gm::Scene& scene) {
    threats_.clear();
    const float dt = gm::Time::deltaTime();
    std::unordered_map<uint64_t, gm::Vec3> seen;
    for (MoveController* m : scene.FindObjectsOfType<MoveController>()) {
        const gm::ObjectId id = m->gameObject()->Handle();
        const uint64_t key = (static_cast<uint64_t>(id.index) << 32) | id.generation;
        const gm::Vec3 p = Flat(m->transform().position());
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
        gm::Vec3 away = Unit(at - pass);
        if (away == gm::Vec3(0)) away = Turn(Unit(b.velocity), 90 * strafeSign_);
        push += away * (kBulletMargin - miss) * (kBulletHorizon - t) * 2.0f;
        if (t < 0.35f && miss < 0.8f) urgent = true;
    }
    push += MeteorAvoidance(scene, at, urgent);
    for (gm::GameObject* o : scene.FindGameObjectsWithTag("Obstacle")) {
        if (!o->activeInHierarchy()) continue;
        auto* c = o->GetComponent<gm::Collider>();
        if (!c || !c->isActiveAndEnabled()) continue;
        const gm::Bounds b = c->bounds();
        const gm::Vec3 nearest = ClosestOnBounds(b, at);
        const float d = glm::distance(nearest, at);
        if (d > kTrapMargin) continue;
        const gm::Vec3 away = d > 1e-3f ? (at - nearest) / d : Unit(at - Flat(b.center));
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
        const gm::Vec3 centre = Flat(m->transform().position());
        const float d = glm::distance(centre, at);
        if (d > kMeteorMargin) continue;
        const gm::Vec3 away = d > 1e-3f ? (at - centre) / d : Turn(gm::Vec3(0, 0, 1), 90 * strafeSign_);
        push += away * (kMeteorMargin - d) * 2.0f;
        if (d < kMeteorMargin - 0.6f) urgent = true;
    }
    return push;
}

bool Bot::Blocked(const gm::Vec3& from, const gm::Vec3& to) const {
    const gm::Vec3 a = Flat(from) + gm::Vec3(0, 1, 0);
    const gm::Vec3 d = Flat(to) - Flat(from);
    const float l = glm::length(d);
    if (l < 1e-3f) return false;
    return wallMask_ != 0 &&
           gm::Physics::Raycast(a, d / l, l, gm::LayerMask(wallMask_), nullptr, gm::QueryTriggerInteraction::Ignore);
}

gm::Vec3 Bot::OpenDirection(const gm::Vec3& at, const gm::Vec3& want) const {
    if (want == gm::Vec3(0)) return want;
    for (float turn : {0.0f, 35.0f, -35.0f, 70.0f, -70.0f, 110.0f, -110.0f}) {
        const gm::Vec3 d = Turn(want, turn * strafeSign_);
        if (!Blocked(at, at + d * 1.5f)) return d;
    }
    return Turn(want, 180);
}

// ---- the stick ----

bool Bot::FindStick(gm::Scene& scene) {
    Joystick* stick = scene.FindObjectOfType<Joystick>();
    auto* rect = stick ? stick->GetComponent<gm::RectTransform>() : nullptr;
    if (!rect) return false;
    gm::EventSystem& events = scene.Service<gm::EventSystem>();
    const gm::Rect area = rect->ScreenRect();
    // Where a thumb would go: low in the middle first, then anywhere on the stick's area.
    for (float fy : {0.3f, 0.2f, 0.45f, 0.6f, 0.1f, 0.8f})
        for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            const gm::Vec2 p(area.x + area.width * fx, area.y + area.height * fy);
            gm::GameObject* hit = events.Raycast(p);
            if (hit && hit->GetComponentInParent<Joystick>() == stick) {
                stick_ = stick;
                press_ = p;
                return true;
            }
        }
    gm::GameObject* cover = events.Raycast(area.center());
    gm::Log::Warningf("Bot: the stick cannot be reached by a finger (covered by {})", cover ? PathOf(*cover) : "nothing");
    stick_ = stick;  // do not search every frame
    press_ = area.center();
    return true;
}

void Bot::Steer(gm::Scene& scene, const gm::Vec3& world, bool dash) {
    gm::EventSystem& events = scene.Service<gm::EventSystem>();
    const double now = gm::Time::timeAsDouble();
    if (dashPhase_ == 1) {
        // Aimed last frame; lifting the finger now is the flick.
        events.PointerUp(kStickFinger, press_ + gm::Vec2(dashDir_.x, dashDir_.z) * kReach);
        held_ = false;
        dashPhase_ = 2;
        return;
    }
    dashPhase_ = 0;
    if (!held_) {
        events.PointerDown(kStickFinger, press_);
        held_ = true;
    }
    const gm::Vec2 push(world.x, world.z);
    if (dash && glm::length(push) > 0.5f) {
        dashDir_ = world;
        lastDash_ = now;
        dashPhase_ = 1;
        events.PointerMove(kStickFinger, press_ + push / glm::length(push) * kReach);
        return;
    }
    events.PointerMove(kStickFinger, press_ + push * kReach);
}

void Bot::ReleaseStick(gm::Scene& scene) {
    if (!held_) return;
    gm::EventSystem& events = scene.Service<gm::EventSystem>();
    // Back to the centre first, so lifting the finger is no flick.
    events.PointerMove(kStickFinger, press_);
    events.PointerUp(kStickFinger, press_);
    held_ = false;
    dashPhase_ = 0;
}

// ---- the screens ----

void Bot::Tap(gm::Scene& scene, gm::Button& button) {
    gm::EventSystem& events = scene.Service<gm::EventSystem>();
    lastTap_ = gm::Time::timeAsDouble();
    if (auto* rect = button.GetComponent<gm::RectTransform>()) {
        const gm::Vec2 c = rect->ScreenRect().center();
        gm::GameObject* hit = events.Raycast(c);
        if (hit && hit->GetComponentInParent<gm::Button>() == &button) {
            events.Click(c, kTapFinger);
            return;
        }
    }
    // Covered or drawn without a rectangle: press it the way a tap on it would.
    events.PressButton(PathOf(*button.gameObject()));
}

void Bot::UseScreens(gm::Scene& scene, GameManager& game) {
    auto* ui = scene.FindObjectOfType<UIController>();
    if (!ui) return;
    const double now = gm::Time::timeAsDouble();
    if (now - lastTap_ < 1.0) return;

    gm::GameObject* wait = ui->panelWaitContinue.Get();
    if (wait && wait->activeInHierarchy()) {
        if (waitPanelSince_ < 0) waitPanelSince_ = now;
        auto* offer = wait->GetComponent<GameWaitContinue>();
        if (!offer) return;
        gm::Button* yes = offer->btnContinue.Get();
        gm::Button* no = offer->btnNoThask.Get();
        // Ask for the continue once; with no advert coming, decline instead of waiting it out.
        if (!triedContinue_ && now - waitPanelSince_ > 0.8 && yes && yes->isActiveAndEnabled()) {
            triedContinue_ = true;
            Tap(scene, *yes);
        } else if (triedContinue_ && !offer->isShowAds && now - waitPanelSince_ > 2.5 && no && no->isActiveAndEnabled()) {
            Tap(scene, *no);
        }
        return;
    }
    waitPanelSince_ = -1;

    gm::GameObject* end = ui->panelGameCompleted.Get();
    if (end && end->activeInHierarchy())
        if (auto* panel = end->GetComponent<GameCompleted>()) {
            if (TakeDoubledReward(scene, *panel)) return;
            if (gm::Button* next = panel->btnContinue.Get(); next && next->isActiveAndEnabled()) Tap(scene, *next);
        }
}

bool Bot::CloseStrayPanel(gm::Scene& scene) {
    auto* ui = scene.FindObjectOfType<UIController>();
    if (!ui) return false;
    // The rating panel's back button acts on press; the settings panel closes on its button.
    gm::GameObject* rating = ui->panelRating.Get();
    gm::GameObject* setting = ui->panelSetting.Get();
    auto* ratingPanel = rating ? rating->GetComponent<RatingPanel>() : nullptr;
    auto* settingPanel = setting ? setting->GetComponent<SettingController>() : nullptr;
    ButtonController* back = ratingPanel ? ratingPanel->btnBack.Get() : nullptr;
    gm::Button* closeSetting = settingPanel ? settingPanel->btnClosePopup.Get() : nullptr;
    for (auto [panel, close] : {std::pair<gm::GameObject*, gm::Component*>{rating, back},
                                std::pair<gm::GameObject*, gm::Component*>{setting, closeSetting}}) {
        if (!panel || !panel->activeInHierarchy()) continue;
        if (held_) ReleaseStick(scene);
        // The game's time stands still under the panel: wait on the wall clock between taps.
        const double now = gm::Time::unscaledTime();
        if (close && close->isActiveAndEnabled() && now - lastPanelTap_ > 0.3) {
            lastPanelTap_ = now;
            if (auto* button = dynamic_cast<gm::Button*>(close)) {
                Tap(scene, *button);
            } else if (auto* rect = close->GetComponent<gm::RectTransform>()) {
                scene.Service<gm::EventSystem>().Click(rect->ScreenRect().center(), kTapFinger);
            }
        }
        return true;
    }
    return false;
}

bool Bot::WaitOutAdvert(gm::Scene& scene) {
    gm::AdPresenter* presenter = gm::AdPresenter::Instance();
    if (!presenter || !presenter->screenUp()) return false;
    // The advert covers the screen and the game stands still under it; the finger comes off the
    // stick and looks for it again afterwards.
    if (held_) ReleaseStick(scene);
    stick_ = nullptr;
    return true;
}

bool Bot::TakeDoubledReward(gm::Scene& scene, GameCompleted& panel) {
    if (panel.isWatchAdsBonus) {
        if (!doubledNoted_) run_.NoteDoubled();
        doubledNoted_ = true;
        return false;
    }
    gm::Button* bonus = panel.btnBonusMoney.Get();
    if (!bonus || !bonus->isActiveAndEnabled()) return false;
    const double now = gm::Time::timeAsDouble();
    if (!bonusSeen_) {
        // Every second win that offers the doubled reward takes it.
        bonusSeen_ = true;
        bonusTake_ = ++bonusOffers_ % 2 == 0;
    }
    if (!bonusTake_) return false;
    if (bonusTappedAt_ < 0) {
        bonusTappedAt_ = now;
        Tap(scene, *bonus);
        return true;
    }
    // No advert came (the no-advert popup): go on without it.
    return now - bonusTappedAt_ < 2.0;
}

// ---- the shop ----

namespace {

// The price of a weapon that money buys, 0 for the others.
int MoneyPrice(const SelectWeapon& item) { return item.isBuyPrice ? item.amount : 0; }

} // namespace

bool Bot::Shop(gm::Scene& scene) {
    if (shopDone_) return false;
    auto* ui = scene.FindObjectOfType<UIController>();
    gm::GameObject* panel = ui ? ui->panelShop.Get() : nullptr;
    gm::Button* open = ui ? ui->btnShop.Get() : nullptr;
    if (!panel || !open) {
        shopDone_ = true;
        return false;
    }
    const double now = gm::Time::timeAsDouble();
    if (now - lastTap_ < 0.3) return true;
    std::vector<SelectWeapon*> items;
    panel->GetComponentsInChildren<SelectWeapon>(items, true);
    if (shopPick_ < 0) {
        const int money = Utils::GetTotalMoney();
        int carried = 0;
        for (SelectWeapon* item : items)
            if (item->index == Utils::GetIndexWeapon()) carried = MoneyPrice(*item);
        SelectWeapon* best = nullptr;
        for (SelectWeapon* item : items)
            if (item->isBuyPrice && !item->IsOwned() && item->amount <= money && item->amount > carried &&
                (!best || item->amount > best->amount))
                best = item;
        if (!best || !open->isActiveAndEnabled()) {
            shopDone_ = true;
            return false;
        }
        shopPick_ = best->index;
        Tap(scene, *open);
        return true;
    }
    if (!panel->activeInHierarchy()) return true;  // the tap is on its way
    for (SelectWeapon* item : items)
        if (item->index == shopPick_ && item->sellectWeapon && item->started()) {
            gm::Log::Infof("Bot: buys weapon {} for {}", item->index, item->amount);
            run_.NoteShopping(item->amount);
            Tap(scene, *item->sellectWeapon);
            shopDone_ = true;
            return true;
        }
    return true;
}
