/*
 * Turns one look at the scene per frame into pointer input for the run. Update lets the level
 * watch go first, since it can report a new level or end the run, then waits out adverts and stray
 * panels. After that it either shops, steers the stick through Play, or lifts the finger and works
 * the screens. OnLevelLoaded clears what was learned on the last level before any decision is made
 * on the new one.
 */
#include "app/Bot.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/BotSight.h"
#include "base/Utils.h"
#include "characters/PlayerController.h"
#include "engine/content/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"

namespace gunman {

// The two constants give the generators different starting states from the one seed, so their
// draws do not run in step.
Bot::Bot(uint64_t seed, BotRun run, BotSkill skill)
    : rng_(seed ^ 0x9e3779b97f4a7c15ull), skill_(std::move(skill)), skillRng_(seed ^ 0x5851f42d4c957f2dull), watch_(std::move(run)) {}

// Each call advances rng_, so adding, dropping or reordering one changes the later draws of a run
// with the same seed.
float Bot::Jitter(float spread) { return std::uniform_real_distribution<float>(-spread, spread)(rng_); }

void Bot::Update(gm::Scene& scene) {
    if (finished()) return;
    bool loaded = false;
    const bool inLevel = watch_.Look(scene, loaded);
    if (loaded) OnLevelLoaded(scene);
    if (!inLevel) return;
    GameManager* game = scene.FindObjectOfType<GameManager>();
    health_ = Utils::GetCurrentValueHealth();
    watch_.CheckStall(kStallSeconds);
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
    // Skipped on frames spent on an advert or a panel, and done before the stage is looked at.
    TrackMovers(scene);
    const GameStage stage = game->gameStage;
    PlayerController* player = scene.FindObjectOfType<PlayerController>();
    const bool playing = stage == GameStage::Start || stage == GameStage::Ready || stage == GameStage::Resum;
    // Shopping belongs to the Start stage; while it is busy the stick is left alone.
    if (stage == GameStage::Start && Shop(scene)) return;
    if (playing && player && player->state != State::Die && player->state != State::Win) {
        Play(scene, *player);
    } else {
        // The stick is let go before the screens are tapped; with nothing held this does nothing,
        // so it can run each frame.
        finger_.Release(scene);
        UseScreens(scene, *game);
    }
}

void Bot::OnLevelLoaded(gm::Scene& scene) {
    wallMask_ = gm::LayerMask::GetMask({"Block"}).value;
    finger_.Reset();
    // A time of -1 stands for not started, as game time does not go below zero.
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
    threatSeen_.clear();
    meteorSeen_.clear();
    dashWantedSince_ = -1;
    aimErrorUntil_ = -1;
    carelessUntil_ = -1;
    // A zero chance takes no draw from skillRng_. Otherwise a roll in 0 to 1 is compared: with
    // 0.25, a roll of 0.1 forgets the hearts for this level and 0.6 does not.
    forgetsHearts_ = skill_.forgetHeartsChance > 0 && SkillRoll() < skill_.forgetHeartsChance;
    rangeBias_ = Jitter(1.0f);
    strafeSign_ = Jitter(1) < 0 ? -1.0f : 1.0f;
    const double now = gm::Time::timeAsDouble();
    // The first change of circling side falls between 1 and 3 seconds after the load.
    nextStrafeFlip_ = now + 2 + Jitter(1);
    lastCheckTime_ = now;

    if (finished()) return;
    const LevelAttempt& start = watch_.run().attempts().back();
    gm::Log::Infof("Bot: map {} (stage {}, level {}, {}){}", start.map, start.stage, start.level, start.mode,
                   skill_.IsExpert() ? "" : fmt::format(", playing as {}", skill_.name));
}

void Bot::Play(gm::Scene& scene, PlayerController& player) {
    // Without a stick nothing is decided this frame, and the search is repeated on the next.
    if (!finger_.HasStick() && !finger_.FindStick(scene)) return;
    bool dash = false;
    const gm::Vec3 dir = Decide(scene, player, dash);
    finger_.Steer(scene, dir, dash);
}

} // namespace gunman
