#pragma once
// The player's character. Its health lives in the saved data, so it carries over between levels;
// maxValue is the bar's full value. Its death ends the level through the game controller.
#include "characters/BaseCharacter.h"
#include "engine/core/Ref.h"

namespace gm {
class CapsuleCollider;
class CharacterController;
class ParticleSystem;
} // namespace gm
class Joystick;

class PlayerController : public BaseCharacter {
public:
    gm::Ref<gm::CharacterController> controller;
    int countEarnMoney = 0;
    gm::Ref<gm::CapsuleCollider> capsuleCol;
    gm::Ref<Joystick> joystick;
    gm::Ref<gm::ParticleSystem> fxEnd;
    float fovOfViewCameraDefaul = 75;
    float fovOfViewCameraZoomIn = 90;
    float fovOfViewCameraZoomOut = 75;
    float dashTime = 1;
    float dashSpeed = 1;
    gm::Ref<gm::ParticleSystem> fx_Dash;
    gm::Ref<gm::GameObject> arrowHide;
    gm::Ref<gm::GameObject> areaHint;

    static constexpr float kSearchDelay = 0.02f;
    static constexpr int kSoundDeath = 0;
    static constexpr int kSoundHit = 9;

    void TakeDamage(float _damage) override;
    void Init() override;
    void Attack(const Points& _direction, gm::GameObject* target) override;
    gm::Routine DelayTimeAttack() override { return BaseCharacter::DelayTimeAttack(); }
    void CharacterIdle() override;
    void CharacterMove() override {}
    void CharacterAttack() override {}
    void CharacterDestroy() override;
    void Update() override;
    void Describe(gm::Fields& f) override;
};
