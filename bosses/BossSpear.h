#pragma once
// The spear boss: chases to a little short of the player, re-pathing every 0.65 s, and thrusts when
// close. Its own code deals no damage: the thrust's hit box, a trigger tagged like the boss in front
// of it, hurts through the player's contact rule. The box reaches out with each thrust.
#include "bosses/BossController.h"

namespace gm {
class BoxCollider;
}

namespace gunman {

class WindUpMark;

class BossSpear : public BossController {
public:
    static constexpr float kRefresh = 0.65f;
    static constexpr float kReachSquared = 45;

    gm::Ref<gm::BoxCollider> hitBoxAttack;
    // How far forward the hit box reaches at the height of a thrust, and how long the thrust takes out
    // and back (template data).
    float thrustReach = 0;
    float thrustTime = 0.3f;
    // A line on the floor along the thrust's reach: out while the next thrust is ready and the player
    // within warnReach times its threshold, and through the thrust.
    gm::Ref<WindUpMark> thrustMark;
    float warnReach = 1.4f;

    void Awake() override;
    void Start() override;
    void CharacterMove() override { StartCoroutine(UpdatePathFinder()); }
    void CheckDistanceAttack() override;
    virtual gm::Routine UpdatePathFinder();
    void Describe(gm::Fields& f) override;

    // Where the chase heads: short of the player by twice its radius and half the attack threshold.
    gm::Vec3 ChaseDestination(const gm::Vec3& player) const;

protected:
    void StopBehaviour() override;

private:
    void Thrust();
    void MarkReady();
    // How far in front of it the thrust strikes: the box's reach and its half depth.
    float ThrustLength() const;

    float speed = 0;
    float restZ_ = 0;
};

} // namespace gunman
