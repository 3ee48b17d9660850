#pragma once
// The headless player. Each frame, before the scene steps, it looks at the scene as a person looks
// at the screen (where the player, the enemies, the bullets, the traps and the lift are) and answers
// through the same input a person has: one finger on the on-screen stick, taps on the buttons. It
// never calls game logic to win. Its steps live in files of their own: the fight and the walk
// (BotMoves.cpp), the screens and the shop (BotScreens.cpp); what it sees, its fingers and its paths
// are BotSight, BotFinger and BotPath.
#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "app/BotFinger.h"
#include "app/BotPath.h"
#include "app/BotRun.h"
#include "app/BotSkill.h"
#include "app/LevelWatch.h"
#include "app/BotSight.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace gm {
class GameObject;
class Scene;
} // namespace gm

namespace gunman {

class GameCompleted;
class GameManager;
class PlayerController;

class Bot {
public:
    Bot(uint64_t seed, BotRun run, BotSkill skill = {});
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Looks and decides; the pointer events it queues are delivered by the frame that follows.
    void Update(gm::Scene& scene);

    // The run is over (a limit was reached); outOfAttempts() tells whether it ran out.
    bool finished() const { return watch_.over(); }
    bool outOfAttempts() const {
        return watch_.verdict() == BotRun::Verdict::OutOfAttempts || watch_.verdict() == BotRun::Verdict::Stuck;
    }
    BotRun& run() { return watch_.run(); }

    // An attempt with no progress for this much game time means the bot is stuck; the run ends.
    static constexpr double kStallSeconds = 600;

private:
    struct Threat {
        gm::Vec3 position;
        gm::Vec3 velocity;
    };

    // A new level is on screen: what the bot knew of the last one goes.
    void OnLevelLoaded(gm::Scene& scene);
    void Play(gm::Scene& scene, PlayerController& player);
    void UseScreens(gm::Scene& scene, GameManager& game);
    // Before the first move: buys the dearest weapon the money pays for when it beats the one
    // carried. True while it is busy in the shop.
    bool Shop(gm::Scene& scene);
    // While a full-screen advert is up the bot waits, as a person waits it out.
    bool WaitOutAdvert(gm::Scene& scene);
    // A settings or rating panel the bot did not open (the rating one opens by itself): it closes it.
    bool CloseStrayPanel(gm::Scene& scene);
    // On the win screen: true while the doubled reward is being taken (the continue waits).
    bool TakeDoubledReward(gm::Scene& scene, GameCompleted& panel);

    // Where to walk (unit vector on the ground, or zero) and whether to dash that way, in steps:
    // the goal (a case, the lift, the nearest enemy kept at range), what to keep off, getting
    // unstuck, and the dash.
    gm::Vec3 Decide(gm::Scene& scene, PlayerController& player, bool& dash);
    gm::Vec3 Goal(gm::Scene& scene, const PlayerController& player, const gm::Vec3& at, const std::vector<bot::Enemy>& enemies,
                  bool& travelling);
    gm::Vec3 Unstick(const gm::Vec3& at, const gm::Vec3& want, gm::Vec3 dir);
    // The way to dash now, or zero.
    gm::Vec3 Dash(gm::Scene& scene, const gm::Vec3& at, const std::vector<bot::Enemy>& enemies, const gm::Vec3& dir, bool urgent,
                  bool travelling);
    // Something to walk into (a money case, a heart) and the ones it gave up on: one it cannot get to
    // (a trap in the way every time) is left after a while, as a person would.
    struct Pursuit {
        gm::ObjectId target{};
        double since = 0;
        std::vector<gm::ObjectId> givenUp;
        void Reset() {
            target = {};
            givenUp.clear();
        }
    };
    // The nearest of the candidates not given up on, or null.
    static const gm::GameObject* Pursue(const std::vector<const gm::GameObject*>& candidates, const gm::Vec3& at, Pursuit& pursuit);
    // The nearest closed money case still worth walking to, or null.
    const gm::GameObject* CaseToCollect(gm::Scene& scene, const gm::Vec3& at);
    // A heart to walk into when hurt (below full): once the fight is over, or a near one when the next
    // blow may be the last; null when none is worth it.
    const gm::GameObject* HeartToTake(gm::Scene& scene, const gm::Vec3& at, bool fighting, float full);
    gm::Vec3 Avoidance(gm::Scene& scene, const gm::Vec3& at, bool& urgent);
    gm::Vec3 MeteorAvoidance(gm::Scene& scene, const gm::Vec3& at, bool& urgent);
    void TrackMovers(gm::Scene& scene);
    bool Blocked(const gm::Vec3& from, const gm::Vec3& to) const;
    gm::Vec3 OpenDirection(const gm::Vec3& at, const gm::Vec3& want) const;

    float Jitter(float spread);

    // How a lower skill plays (BotSkill.h); the expert passes through each of these untouched.
    // A dash is held back for the skill's lateness from the moment it is first wanted, or not made.
    gm::Vec3 LateDash(const gm::Vec3& dashDir);
    // The stick pushed a little off the way meant.
    gm::Vec3 AimError(const gm::Vec3& dir);
    // Whether the traps are minded this frame.
    bool MindsTraps();
    // The first time something was seen, for the reaction time before it is answered.
    bool Noticed(std::unordered_map<uint64_t, double>& firstSeen, uint64_t key, double now, double after) const;
    float SkillRoll() { return std::uniform_real_distribution<float>(0, 1)(skillRng_); }

    std::mt19937_64 rng_;
    BotSkill skill_;
    std::mt19937_64 skillRng_;  // the lower skills' slips: the expert's own draws stay as they are
    double dashWantedSince_ = -1;
    bool dashMissed_ = false;
    float aimError_ = 0;
    double aimErrorUntil_ = -1;
    double carelessUntil_ = -1;
    bool mindsTraps_ = true;  // this frame's
    double nextCarelessCheck_ = 0;
    bool forgetsHearts_ = false;
    std::unordered_map<uint64_t, double> threatSeen_;
    std::unordered_map<uint64_t, double> meteorSeen_;
    LevelWatch watch_;  // the run's records and the rule that ends it
    uint32_t wallMask_ = 0;
    BotFinger finger_;
    BotPath path_;
    double lastPanelTap_ = -10;  // unscaled time
    double waitPanelSince_ = -1;
    bool triedContinue_ = false;
    bool shopDone_ = false;
    int shopPick_ = -1;  // the weapon index it went into the shop for
    // The doubled reward: offers seen in the run, and this win's decision.
    int bonusOffers_ = 0;
    bool bonusSeen_ = false;
    bool bonusTake_ = false;
    double bonusTappedAt_ = -1;
    bool doubledNoted_ = false;

    static constexpr double kGiveUpAfter = 8;
    Pursuit cases_;
    Pursuit hearts_;
    float health_ = 0;  // the player's saved health, looked at each frame

    // Keeping range: the preferred distance to the nearest enemy and which way to circle it.
    float rangeBias_ = 0;
    float strafeSign_ = 1;
    double nextStrafeFlip_ = 0;

    // Getting unstuck.
    gm::Vec3 lastCheckPos_{0};
    double lastCheckTime_ = 0;
    gm::Vec3 escapeDir_{0};
    double escapeUntil_ = -1;

    // Headway towards the path's goal: the best distance reached and since when; with none for
    // kNoHeadway seconds it goes round, alternating sides.
    static constexpr double kNoHeadway = 5;
    bool travellingPath_ = false;
    gm::Vec3 headwayGoal_{0};
    float headwayBest_ = 0;
    double headwaySince_ = 0;
    float detourSign_ = 1;

    // Last seen positions of flying things, to tell where they are heading.
    std::unordered_map<uint64_t, gm::Vec3> moverSeen_;
    std::vector<Threat> threats_;
};

} // namespace gunman
