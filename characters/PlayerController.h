#pragma once
// The player's character. Its health lives in the saved data, so it carries over between levels;
// maxValue is the bar's full value. It walks and dashes by the on-screen stick, turns to the nearest
// enemy and fires while one is in sight, reacts to the level's trigger volumes and walks into the
// lift once the map's enemies are dead. Its death ends the level through the game controller.
#include "base/IPlayer.h"
#include "characters/BaseCharacter.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace gm {
class CapsuleCollider;
class CharacterController;
class ParticleSystem;
} // namespace gm

namespace gunman {

class EnemyController;
class Joystick;

class PlayerController : public BaseCharacter, public IPlayer {
public:
    gm::Ref<gm::CharacterController> controller;
    int countEarnMoney = 0;
    gm::Vec3 Position() const override { return transform().position(); }
    int EarnedMoney() const override { return countEarnMoney; }
    void AddEarnedMoney(int amount) override { countEarnMoney += amount; }
    gm::Ref<gm::CapsuleCollider> capsuleCol;
    gm::Ref<Joystick> joystick;
    gm::Ref<gm::ParticleSystem> fxEnd;
    float fieldOfViewDefault = 75;
    float fovOfViewCameraZoomIn = 90;
    float fovOfViewCameraZoomOut = 75;
    float dashTime = 1;
    float dashSpeed = 1;
    gm::Ref<gm::ParticleSystem> fx_Dash;
    gm::Ref<gm::GameObject> arrowHide;
    gm::Ref<gm::GameObject> areaHint;

    static constexpr float kSearchDelay = 0.02f;
    static constexpr float kDashCooldown = 1;
    static constexpr float kDashRest = 0.5f;
    static constexpr float kContactRearm = 0.5f;
    static constexpr float kFovTweenTime = 1;
    // Turn rates in radians per second: walking, and locked on to an enemy.
    static constexpr float kTurnWalk = 5;
    static constexpr float kTurnLockOn = 10;
    // Seconds per world unit of the walk into the lift.
    static constexpr float kExitWalkPerUnit = 0.25f;
    static constexpr float kExitShrinkTime = 0.25f;

    // A hit with a known origin is also marked on screen, pointing at it.
    void TakeDamage(float _damage, HitFrom from = std::nullopt) override;
    void Init() override;
    void Attack(const Points& _direction, gm::GameObject* target) override;
    gm::Routine DelayTimeAttack() override { return BaseCharacter::DelayTimeAttack(); }
    void CharacterIdle() override;
    void CharacterMove() override;
    void CharacterAttack() override;
    void CharacterDestroy() override;
    void Update() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override;

    // The movement handler: called with every stick value.
    void OnStickValue(gm::Vec2 value);
    gm::Routine DashMove(gm::Vec3 _direction);
    gm::Routine DelayDash();
    void FindNearestEnemy();
    void TransRotate(const gm::Vec3& target, float smoothRotate);
    gm::Routine ResetHitAttack();
    gm::Routine ResetHitAttackEnemy();

    bool IsDashReady() const { return isDash && !cor_DashDelay; }
    bool IsStartGame() const { return isStartGame; }

private:
    void ExitSequence(gm::GameObject& exit);
    void OnExitReached();
    void ContactDamage(bool& armed, gm::Routine (PlayerController::*rearm)(), const gm::Collider& by);
    void TweenCameraFov(float to);

    bool isDash = true;
    gm::Vec3 direction{0};
    gm::RoutineHandle cor_DashDelay;
    bool isHitAttack = true;
    bool isHitAttackBoss = true;
    bool isStartGame = false;
    bool movementBound_ = false;
};

} // namespace gunman
