#include "app/LevelWatch.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "app/BotSight.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "bosses/BossController.h"
#include "characters/EnemyBonusController.h"
#include "characters/MapController.h"
#include "characters/PlayerController.h"
#include "combat/BulletAddForce.h"
#include "combat/BulletBomb.h"
#include "combat/BulletController.h"
#include "combat/SpellMeteor.h"
#include "combat/Darts.h"
#include "combat/MoveController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "config/AdaptiveDifficulty.h"
#include "config/DataConfigFirebase.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameManager.h"
#include "ui/UIController.h"

namespace gunman {

bool LevelWatch::Look(gm::Scene& scene, bool& loaded) {
    loaded = false;
    if (over()) return false;
    GameManager* game = scene.FindObjectOfType<GameManager>();
    if (!game) return false;  // the loading scene: no level yet
    run_.SetWallClock(gm::Time::unscaledTime());
    run_.ObserveMoney(Utils::GetTotalMoney());
    if (!(game->Handle() == game_)) {
        OnLevelLoaded(scene, *game);
        loaded = true;
        if (over()) return false;
    }
    CountKills(scene);
    auto* ui = scene.FindObjectOfType<UIController>();
    run_.Observe(game->gameStage, gm::Time::timeAsDouble(), Utils::GetTotalEnemyDead(), ui ? ui->countStar : 0);
    const float health = Utils::GetCurrentValueHealth();
    if (lastHealth_ >= 0 && health < lastHealth_) run_.BlameDamage(Blame(scene));
    lastHealth_ = health;
    NoteShotsNear(scene);
    run_.ObserveHealth(health);
    run_.ObserveUnsavedWrites(gm::PlayerPrefs::Store().UnsavedWrites());
    return true;
}

void LevelWatch::CheckStall(double limitSeconds) {
    if (!over()) verdict_ = run_.CheckStall(gm::Time::timeAsDouble(), limitSeconds);
}

void LevelWatch::OnLevelLoaded(gm::Scene& scene, GameManager& game) {
    game_ = game.Handle();
    LevelAttempt start;
    start.map = GameManager::loadedMapIndex;
    start.savedIndex = GameManager::savedMapIndexAtLoad;
    start.stage = StageController::GetCurrentStage();
    start.level = StageController::GetCurrentLevel();
    start.gun = Utils::GetIndexWeapon();
    start.health = Utils::GetCurrentValueHealth();
    start.money = Utils::GetTotalMoney();
    start.diamonds = Utils::GetDiamonds();
    for (int weapon = 0; weapon < kWeapons; ++weapon)
        if (Utils::IsUnlockWeapon(weapon)) start.owned.push_back(weapon);
    lastHealth_ = -1;
    GameMode mode = game.gameMode;
    if (auto* map = scene.FindObjectOfType<MapController>()) mode = map->gameMode;
    const auto& names = gm::EnumNames<GameMode>::Names();
    const auto index = static_cast<size_t>(mode);
    start.mode = index < names.size() ? names[index] : std::to_string(index);
    if (auto* boss = scene.FindObjectOfType<BossController>()) start.boss = gm::TypeName(typeid(*boss));
    // The classifier ran at the scene's creation: what it chose scales every enemy of this attempt.
    static constexpr const char* kClasses[] = {"VeryEasy", "Easy", "Medium", "Hard", "VeryHard"};
    const auto type = static_cast<size_t>(AdaptiveDifficulty::typeOfPlayer);
    start.difficulty = type < std::size(kClasses) ? kClasses[type] : std::to_string(type);
    start.enemyHealth = DataConfigFirebase::GetValueHealthEnemyConfigFirebase();
    start.enemyDamage = DataConfigFirebase::GetValueDamageEnemyConfigFirebase();
    start.enemySpeed = DataConfigFirebase::GetValueSpeedEnemyConfigFirebase();
    start.enemyBulletSpeed = DataConfigFirebase::GetValueSpeedWeaponEnemyConfigFirebase();
    killSources_.clear();
    verdict_ = run_.OnLevelLoaded(start, gm::Time::timeAsDouble());
}

void LevelWatch::CountKills(gm::Scene& scene) {
    // A body lies a few seconds before it goes: a look ten times a second sees every death.
    const double now = gm::Time::timeAsDouble();
    if (now < nextKillLook_ && !killSources_.empty()) return;
    nextKillLook_ = now + kKillLookInterval;
    const std::vector<bot::Enemy> alive = bot::LiveEnemies(scene);
    for (BaseCharacter* c : bot::EnemyBodies(scene)) {
        const gm::ObjectId id = c->gameObject()->Handle();
        const uint64_t key = id.Key();
        const bool living = std::any_of(alive.begin(), alive.end(), [&](const bot::Enemy& e) { return e.body == c; });
        auto seen = killSources_.find(key);
        if (living) {
            // The map lists its own enemies at its first-activation step, which may come after the first
            // look: one seen listed at any time was placed.
            const bool listed = std::any_of(alive.begin(), alive.end(), [&](const bot::Enemy& e) { return e.body == c && e.listed; });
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

namespace {

// An object's name without what copying or numbering it added: "Knife (2)", "Tanker4" and "Saw(Clone)"
// are "Knife", "Tanker" and "Saw".
std::string BaseName(std::string name) {
    if (const auto at = name.find('('); at != std::string::npos) name.erase(at);
    while (!name.empty() && (name.back() == ' ' || std::isdigit(static_cast<unsigned char>(name.back())))) name.pop_back();
    return name;
}

// The player's own rounds fly about the player too; only what may hurt the player is to blame.
bool HurtsThePlayer(const MoveController& m) {
    const auto aimedAt = [&]<typename T>(const T*) -> const std::string* {
        const T* shot = dynamic_cast<const T*>(&m);
        return shot ? &shot->tagCheck : nullptr;
    };
    for (const std::string* tag : {aimedAt(static_cast<const BulletController*>(nullptr)), aimedAt(static_cast<const BulletAddForce*>(nullptr)),
                                   aimedAt(static_cast<const BulletBomb*>(nullptr)), aimedAt(static_cast<const SpellMeteor*>(nullptr)),
                                   aimedAt(static_cast<const Darts*>(nullptr))})
        if (tag) return *tag != "Enemy";
    return true;
}

} // namespace

std::string LevelWatch::Blame(gm::Scene& scene) const {
    PlayerController* player = scene.FindObjectOfType<PlayerController>();
    if (!player) return "unknown";
    const gm::Vec3 at = bot::Flat(player->transform().position());
    // The nearest thing that can hurt: a trap touching, a projectile passing, an enemy at hand.
    std::string best = "unknown";
    float bestDistance = kBlameReach;
    const auto consider = [&](float d, std::string source) {
        if (d < bestDistance) {
            bestDistance = d;
            best = std::move(source);
        }
    };
    for (gm::GameObject* o : scene.FindGameObjectsWithTag("Obstacle")) {
        if (!o->activeInHierarchy()) continue;
        auto* c = o->GetComponent<gm::Collider>();
        if (!c || !c->isActiveAndEnabled()) continue;
        consider(glm::distance(bot::ClosestOnBounds(c->bounds(), at), at) - kTrapTouch, "trap " + BaseName(o->name));
    }
    for (MoveController* m : scene.FindObjectsOfType<MoveController>())
        if (HurtsThePlayer(*m)) consider(glm::distance(bot::Flat(m->transform().position()), at), "shot " + BaseName(m->gameObject()->name));
    // A round that hit is gone by now: where it was a frame ago counts as well.
    for (const auto& [where, name] : shotsNear_) consider(glm::distance(where, at), name);
    const auto nameOf = [](const bot::Enemy& e) {
        return dynamic_cast<const BossController*>(e.body) ? "boss " + gm::TypeName(typeid(*e.body)) : BaseName(e.body->gameObject()->name);
    };
    // Kept while `nearest` points into it.
    const std::vector<bot::Enemy> enemies = bot::LiveEnemies(scene);
    const bot::Enemy* nearest = nullptr;
    for (const bot::Enemy& e : enemies) {
        if (!e.body) continue;
        consider(glm::distance(e.position, at) - kBodyReach, nameOf(e));
        if (!nearest || glm::distance(e.position, at) < glm::distance(nearest->position, at)) nearest = &e;
    }
    // Nothing at hand: a boss's long blow or a shot from afar, put down to the nearest enemy alive.
    if (best == "unknown" && nearest) best = nameOf(*nearest);
    return best;
}

void LevelWatch::NoteShotsNear(gm::Scene& scene) {
    shotsNear_.clear();
    PlayerController* player = scene.FindObjectOfType<PlayerController>();
    if (!player) return;
    const gm::Vec3 at = bot::Flat(player->transform().position());
    for (MoveController* m : scene.FindObjectsOfType<MoveController>()) {
        const gm::Vec3 where = bot::Flat(m->transform().position());
        if (HurtsThePlayer(*m) && glm::distance(where, at) < kBlameReach * 2) shotsNear_.emplace_back(where, "shot " + BaseName(m->gameObject()->name));
    }
}

} // namespace gunman
