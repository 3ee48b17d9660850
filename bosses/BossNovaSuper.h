#pragma once
// The strafing gunner: once woken it crosses the arena in timed side-steps (from the right half to the
// far left, from the left half some way right), and after each one turns to the player, fires once and
// pauses a second.
#include "bosses/BossController.h"

namespace gunman {

class WindUpMark;

class BossNovaSuper : public BossController {
public:
    float randomDistance = 20;
    gm::RoutineHandle cor_Movement;
    // A disc where the side-step ends, through the step.
    gm::Ref<WindUpMark> stepMark;
    // A line along its aim from its turn to the shot.
    gm::Ref<WindUpMark> aimMark;

    // The side-step's limits in world x and z: from x > 0 it lands at x ≤ kLeftLimit, else at x ≤ kRightLimit.
    static constexpr float kLeftLimit = -9;
    static constexpr float kRightLimit = 9;
    static constexpr float kMinZ = -23;
    static constexpr float kMaxZ = 2;
    // A side-step's pace never drops below this (units a second), whatever the scaling made of its speed.
    static constexpr float kMinSpeed = 0.5f;

    void Start() override;
    void CharacterAttack() override;
    void CheckDistanceAttack() override {}
    void OnTargetDeath() override;
    void Describe(gm::Fields& f) override;

    // For its animations: back to running, free to fire.
    void ResetAttack();
    // Where a side-step from `from` lands, given the two draws (offset, z wander).
    static gm::Vec3 Destination(const gm::Vec3& from, float offset, float wander);

private:
    void WakeUp() override;
    void StopBehaviour() override;
    gm::Routine StartAttack();
    float Pace();
    bool slowWarned_ = false;
};

} // namespace gunman
