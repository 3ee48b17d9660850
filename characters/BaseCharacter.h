#pragma once
// What every fighting character shares: health with its death event, a state, the targets in sight
// (refreshed on a timer by a sphere search and a line-of-sight ray), an attack cooldown and the
// common death presentation.
#include <string>
#include <vector>

#include "characters/HealthController.h"
#include "characters/State.h"
#include "engine/content/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace gm {
class Animator;
class Collider;
class Image;
class NavMeshAgent;
class ParticleSystem;
} // namespace gm

namespace gunman {

class Gun;

class BaseCharacter : public HealthController {
public:
    using Points = std::vector<gm::Ref<gm::GameObject>>;

    State state = State::Idle;
    gm::Ref<Gun> currentGun;
    gm::Ref<gm::Image> healthImg;
    Points positionAttack;
    float speedMovement = 0;
    float fovDistance = 0;
    float timeDelayAttack = 0;
    std::string nameCheckBullet;
    gm::LayerMask targetMask;
    gm::LayerMask obstacleMask;
    // The burst the body gives when it dies (optional template data).
    gm::Ref<gm::ParticleSystem> fxDie;

    // The sight ray leaves from this height above the character's feet.
    static constexpr float kEyeHeight = 1.5f;

    void Awake() override;
    void Start() override { Init(); }
    void Describe(gm::Fields& f) override;

    virtual void Init() {}
    virtual void Attack(const Points& _direction, gm::GameObject* target) {}
    virtual gm::Routine DelayTimeAttack();
    virtual void Die(int _indexSound);
    virtual void UpdateCharacter() {}
    virtual void CharacterIdle() = 0;
    virtual void CharacterMove() = 0;
    virtual void CharacterAttack() = 0;
    virtual void CharacterDestroy() = 0;

    gm::Routine FindTargetsWithDelay(float delay);
    void FindVisibleTargets();

    const Points& VisibleTargets() const { return visibleTargets; }
    bool CanAttack() const { return canAttack; }
    gm::Animator* GetAnimator() const;
    gm::Collider* GetCollider() const;

protected:
    gm::Ref<gm::Animator> animator;
    gm::Ref<gm::Collider> colliderObj;
    gm::Ref<gm::NavMeshAgent> pathfinder;
    bool canAttack = true;
    Points visibleTargets;
};

} // namespace gunman
