#pragma once
// The base of every enemy: difficulty scaling at creation, the binding to the player (whose death it
// listens for), the floating health bar, the shooting attack and the common part of an enemy's death.
#include "characters/BaseCharacter.h"
#include "characters/TypeEnemy.h"

namespace gunman {

class EnemyController : public BaseCharacter {
public:
    bool isDead = false;
    TypeEnemy typeEnemy = TypeEnemy::Knife;
    float damage = 0;
    float speedBullet = 0;
    gm::Ref<gm::GameObject> targetIcon;

    static constexpr float kSearchDelay = 0.1f;
    static constexpr float kShotDelay = 0.25f;
    static constexpr float kDestroyDelay = 3;
    // Over the last part of that wait the body sinks into the floor rather than vanish.
    static constexpr float kSinkSeconds = 1.2f;
    // A regular enemy drops money when a draw from 0..3 gives this.
    static constexpr int kMoneyDraw = 2;
    static constexpr int kMoneyDrawRange = 4;

    void Awake() override;
    void Start() override { Init(); }
    void Init() override;
    void Attack(const Points& _direction, gm::GameObject* t) override;
    gm::Routine DelayTimeAttack() override { return BaseCharacter::DelayTimeAttack(); }
    void CharacterIdle() override;
    void CharacterMove() override {}
    void CharacterAttack() override {}
    void CharacterDestroy() override;
    // The health bar of every enemy, then the kind's own per-frame step (kinds override UpdateCharacter).
    void Update() override;
    void OnTriggerEnter(gm::Collider& other) override;
    virtual void OnTargetDeath();
    virtual gm::Routine DelayShot();
    virtual void ResumData() { Init(); }
    virtual void CheckDistanceAttack() {}

    void Describe(gm::Fields& f) override;

    bool HasTarget() const { return hasTarget; }
    gm::GameObject* PlayerTarget() const { return playerTarget.Get(); }

protected:
    // The regular enemies' death: presentation, the 1-in-4 money drop, then the common part.
    void RegularDeath();
    // One pass of the chasers' path refresh; false when the routine should end.
    bool ChaseStep();
    // The melee blow's gate: the blow is due (time and reach) and the next one is put off.
    bool BlowReady(float reachSquared);
    void DealBlow();
    void AnimateBlow();
    void FillHealthBar();

    gm::Ref<gm::GameObject> playerTarget;
    gm::Ref<HealthController> healthController;
    bool hasTarget = true;
    float attackDistanceThreshold = 0.5f;
    float timeBetweenAttacks = 1;
    float myColRadius = 0;
    float targetColRadius = 1;
};

} // namespace gunman
