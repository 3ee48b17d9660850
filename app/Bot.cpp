#include "app/Bot.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/BotSight.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "bosses/BossController.h"
#include "characters/EnemyBonusController.h"
#include "characters/MapController.h"
#include "config/ConfigLevelOfDifficult.h"
#include "config/DataConfigFirebase.h"
#include "characters/PlayerController.h"
#include "engine/content/EnumNames.h"
#include "engine/content/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameManager.h"
#include "ui/UIController.h"

Bot::Bot(uint64_t seed, BotRun run) : rng_(seed ^ 0x9e3779b97f4a7c15ull), run_(std::move(run)) {}

float Bot::Jitter(float spread) { return std::uniform_real_distribution<float>(-spread, spread)(rng_); }

void Bot::Update(gm::Scene& scene) {
    if (finished()) return;
    GameManager* game = scene.FindObjectOfType<GameManager>();
    if (!game) return;  // the loading scene: nothing to play yet
    run_.SetWallClock(gm::Time::unscaledTime());
    run_.ObserveMoney(Utils::GetTotalMoney());
    if (!(game->Handle() == game_)) {
        OnLevelLoaded(scene, *game);
        if (finished()) return;
    }
    CountKills(scene);
    const double now = gm::Time::timeAsDouble();
    auto* ui = scene.FindObjectOfType<UIController>();
    run_.Observe(game->gameStage, now, Utils::GetTotalEnemyDead(), ui ? ui->countStar : 0);
    health_ = Utils::GetCurrentValueHealth();
    run_.ObserveHealth(health_);
    run_.ObserveUnsavedWrites(gm::PlayerPrefs::Store().UnsavedWrites());
    verdict_ = run_.CheckStall(now, kStallSeconds);
    if (finished()) {
        gm::Log::Warningf("The bot made no progress on map {} (\"{}\") for {} s (of game time, or of the wall clock while "
                          "the game stood still); the attempt is recorded as stuck and the run ends",
                          GameManager::loadedMapIndex, GameManager::StagePath(GameManager::loadedMapIndex), kStallSeconds);
        // What was on the field, to tell a bot that cannot get somewhere from a map that cannot be won.
        std::string field;
        if (PlayerController* p = scene.FindObjectOfType<PlayerController>())
            field = fmt::format("player at ({:.1f}, {:.1f})", p->transform().position().x, p->transform().position().z);
        for (const bot::Enemy& e : bot::LiveEnemies(scene))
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
        finger_.Release(scene);
        UseScreens(scene, *game);
    }
}

void Bot::OnLevelLoaded(gm::Scene& scene, GameManager& game) {
    game_ = game.Handle();
    wallMask_ = gm::LayerMask::GetMask({"Block"}).value;
    finger_.Reset();
    waitPanelSince_ = -1;
    triedContinue_ = false;
    shopDone_ = false;
    shopPick_ = -1;
    cases_.Reset();
    hearts_.Reset();
    bonusSeen_ = false;
    bonusTake_ = false;
    bonusTappedAt_ = -1;
    doubledNoted_ = false;
    escapeUntil_ = -1;
    path_.Reset();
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



void Bot::Play(gm::Scene& scene, PlayerController& player) {
    if (!finger_.HasStick() && !finger_.FindStick(scene)) return;
    bool dash = false;
    const gm::Vec3 dir = Decide(scene, player, dash);
    finger_.Steer(scene, dir, dash);
}

void Bot::CountKills(gm::Scene& scene) {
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
