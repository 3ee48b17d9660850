#pragma once
// The golem: chases for timeDelayAttack seconds, winds up (a second of "Skill" when more than a unit
// away, a strike at once when closer), lunges a quarter second at where the player stood and
// recovers for a second; its body hurts the player on contact. Traps do not kill it.
#include "bosses/BossController.h"

namespace gm {
class ParticleSystem;
class Rigidbody;
} // namespace gm

namespace gunman {

class WindUpMark;

class BossGolem : public BossController {
public:
    static constexpr float kSpeedBonusMin = 3;
    static constexpr float kSpeedBonusMax = 5;
    static constexpr float kStrikeDistance = 1;
    static constexpr float kWindUp = 1;
    static constexpr float kLungeTime = 0.25f;
    static constexpr float kRecovery = 1;
    static constexpr int kAttackAnimations = 3;
    // CheckDistanceAttack's reaches (squared) and its lunge's delay.
    static constexpr float kStrikeReachSquared = 20;
    static constexpr float kSkillReachSquared = 150;
    static constexpr float kSkillLungeDelay = 1.5f;
    static constexpr int kSkillDrawRange = 5;
    // UpdatePathFinder's period.
    static constexpr float kPathRefresh = 0.1f;

    gm::Ref<gm::ParticleSystem> dashFx;
    // A mark on the floor where the lunge will end, shown through the wind-up (a player learns to
    // step off it).
    gm::Ref<WindUpMark> lungeMarker;

    void Awake() override;
    void Start() override;
    void CharacterMove() override { StartCoroutine(CheckDistance()); }
    void CharacterAttack() override;
    void CheckDistanceAttack() override;
    void OnTriggerEnter(gm::Collider& other) override;
    virtual gm::Routine UpdatePathFinder();
    gm::Routine DelayMovment(float s);

    void Describe(gm::Fields& f) override;
    // Shows the lunge's mark at end (hides it for null), progress 0..1 through the wind-up.
    void MarkLunge(const gm::Vec3* end, float progress);

    // Where a lunge from here towards `point` ends: at the point on the golem's own level, or short of
    // the first wall on the way by the golem's radius.
    gm::Vec3 LungeEnd(const gm::Vec3& point) const;
    bool Chasing() const { return static_cast<bool>(cor_Chase); }
    bool Attacking() const { return static_cast<bool>(cor_Attack); }

protected:
    void WakeUp() override;
    void StopBehaviour() override { CharacterAttack(); }

private:
    gm::Routine ChaseBehavior();
    gm::Routine AttackBehavior();
    void SetAgentSpeed(float value);
    // The cycle is over: the agent stands where it is.
    void Halt();
    float Radius() const;

    gm::RoutineHandle cor_DelayAttack;
    gm::RoutineHandle cor_Chase;
    gm::RoutineHandle cor_Attack;
    float speed = 0;
    gm::Ref<gm::Rigidbody> rb;
};

} // namespace gunman
