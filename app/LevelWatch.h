#pragma once
// What a run does, level by level, seen as a person sees the screen: each load of a level, the game
// state of each frame, the enemies that die (and where they came from), the player's health and
// money, and the saved-data writes the store refused. The bot plays with one; a person's run keeps
// one too, so every run's report lists the levels played, whoever plays them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <unordered_map>

#include "app/BotRun.h"
#include "engine/core/MathUtil.h"
#include "engine/core/ObjectId.h"

namespace gm {
class Scene;
} // namespace gm

namespace gunman {

class GameManager;

class LevelWatch {
public:
    explicit LevelWatch(BotRun run) : run_(std::move(run)) {}

    // Looks at the frame about to be stepped. Returns false when no level is on screen (the loading
    // scene) or the run is over; `loaded` is set when the level is new this frame.
    bool Look(gm::Scene& scene, bool& loaded);
    // An attempt with no progress for `limitSeconds` of game time (any, for a negative limit) is
    // recorded as stuck and ends the run.
    void CheckStall(double limitSeconds);

    bool over() const { return verdict_ != BotRun::Verdict::Play; }
    BotRun::Verdict verdict() const { return verdict_; }
    BotRun& run() { return run_; }

private:
    void OnLevelLoaded(gm::Scene& scene, GameManager& game);
    // Notes the enemies that died since the last look, by where they came from.
    void CountKills(gm::Scene& scene);
    // What dealt the health the player just lost, as seen on the field: the nearest trap, projectile
    // (this frame's or the last's) or enemy within reach; else the nearest enemy alive; else "unknown".
    std::string Blame(gm::Scene& scene) const;
    // The projectiles near the player this frame, for the next frame's blame.
    void NoteShotsNear(gm::Scene& scene);
    std::vector<std::pair<gm::Vec3, std::string>> shotsNear_;
    static constexpr float kBlameReach = 2.5f;
    static constexpr float kTrapTouch = 0.5f;  // a trap's hurt reaches a little past its box
    static constexpr float kBodyReach = 1.0f;  // an enemy's blow lands from about a body away
    static constexpr int kWeapons = 9;         // the shop's weapons, 0..8
    float lastHealth_ = -1;

    BotRun run_;
    BotRun::Verdict verdict_ = BotRun::Verdict::Play;
    gm::ObjectId game_{};  // the GameManager of the level being played

    // The enemies seen alive this attempt and where they came from (null once their death is counted).
    std::unordered_map<uint64_t, const char*> killSources_;
    static constexpr double kKillLookInterval = 0.1;
    double nextKillLook_ = 0;
};

} // namespace gunman
