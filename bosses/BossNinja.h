#pragma once
// The ninja: once the player comes within sight it moves for good between the points of its arena
// path, forwards or backwards at random; every third move is a dash, after which it stands, turns to
// the player and throws a fan of darts.
#include <vector>

#include "bosses/BossController.h"
#include "engine/content/Prefab.h"

namespace gm {
class ParticleSystem;
}

namespace gunman {

class WindUpMark;

class BossNinja : public BossController {
public:
    gm::PrefabRef dartTemplate;
    std::vector<gm::Ref<gm::GameObject>> pathMove;
    bool isAttack = false;
    int pointIndex = 0;
    int dashIndex = 0;
    float timeDash = 0;
    gm::Vec3 directAngle{0};
    gm::Ref<gm::ParticleSystem> dashFx;
    // A disc where a dash will end, from its turn until it arrives.
    gm::Ref<WindUpMark> dashMark;

    // A backwards step from point 0 goes to this point, so the path needs at least one more.
    static constexpr int kBackIndex = 4;
    static constexpr float kTurnTime = 0.12f;
    static constexpr float kThrowWindUp = 0.16f;
    static constexpr float kThrowPause = 2.1f;
    // Darts fly at a whole number of units a second in [min, max).
    static constexpr int kDartSpeedMin = 15;
    static constexpr int kDartSpeedMax = 20;

    void Awake() override;
    void Start() override;
    void UpdateCharacter() override;
    void Describe(gm::Fields& f) override;

    // The release of the throwing animation.
    using EnemyController::Attack;
    void Attack();
    // The next path point's index (a draw of direction, the dash count advanced).
    int PathIndex();

private:
    void MoveToPoint();
    gm::Routine ThrowDart();
    void StopBehaviour() override;
    bool PathUsable();
    bool pathChecked_ = false;
    bool pathOk_ = false;
};

} // namespace gunman
