/*
 * Carries what the enemy kinds share: setup, targeting, shooting, melee and death. Awake scales
 * the stats, Init fills the health and binds to the player, and Update then refreshes the bar and
 * runs the kind's own step. Chasers also call ChaseStep from a coroutine, which leads through
 * CheckDistanceAttack to BlowReady and DealBlow. The player's death clears hasTarget and so ends
 * the chase.
 */
#include "characters/EnemyController.h"

#include "characters/Player.h"
#include "characters/PlayerController.h"
#include "combat/CombatUtil.h"
#include "combat/Gun.h"
#include "config/AdaptiveDifficulty.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/visual/ModelRenderer.h"
#include "game/CreateController.h"
#include "characters/MapController.h"
#include "base/Utils.h"
#include "base/SoundIndex.h"

namespace gunman {

void EnemyController::Describe(gm::Fields& f) {
    BaseCharacter::Describe(f);
    f.Field("isDead", isDead).Field("typeEnemy", typeEnemy).Field("damage", damage);
    f.Field("speedBullet", speedBullet).Field("targetIcon", targetIcon);
    f.Field("attackDistanceThreshold", attackDistanceThreshold).Field("timeBetweenAttacks", timeBetweenAttacks);
}

void EnemyController::Awake() {
    // Scaling comes before the base Awake, and derived classes add their speed bonus after calling
    // this method, so both work from the scaled numbers.
    AdaptiveDifficulty::GetInfoConfigFirebase(damage, maxValue, speedMovement, speedBullet);
    BaseCharacter::Awake();
}

void EnemyController::Init() {
    state = State::Idle;
    currentValue = maxValue;
    // Joining comes before the player check, so the enemy is listed as fighting even when there is
    // no player yet. JoinFight ignores an enemy it already holds.
    if (MapController* map = MapController::InstanceIfAny()) map->JoinFight(*this);
    PlayerController* player = Player::Instance();
    // With no player, the enemy gets no target, no death listener and no search coroutine.
    if (!player) return;
    playerTarget = player->gameObject();
    healthController = player;
    player->deadEvent.Add(this, [this] { OnTargetDeath(); });
    if (auto* capsule = player->GetComponent<gm::CapsuleCollider>()) targetColRadius = capsule->radius;
    StartCoroutine(FindTargetsWithDelay(kSearchDelay));
}

void EnemyController::Update() {
    FillHealthBar();
    UpdateCharacter();
}

void EnemyController::FillHealthBar() {
    // A maxValue of zero shows an empty bar instead of dividing by zero.
    if (gm::Image* bar = healthImg.Get()) bar->SetFillAmount(maxValue > 0 ? currentValue / maxValue : 0);
}

void EnemyController::CharacterIdle() {
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Idle", 0.25f);
}

void EnemyController::Attack(const Points& _direction, gm::GameObject* t) {
    if (!canAttack || state != State::Attack) return;
    // Cleared before the coroutines start, so a call on the next frame cannot begin a second shot.
    canAttack = false;
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Shot", 0.1f);
    // The bullet leaves 0.25 s into the animation, and the cooldown routine runs alongside that
    // wait rather than after it.
    StartCoroutine(DelayShot());
    StartCoroutine(DelayTimeAttack());
}

gm::Routine EnemyController::DelayShot() {
    gm::WaitForSeconds wait{kShotDelay};
    co_await wait;
    // A shot whose animation began just before the death stays in the gun.
    if (isDead || state == State::Die) co_return;
    if (Gun* gun = currentGun.Get()) gun->Shot(nameCheckBullet, positionAttack, nullptr);
}

void EnemyController::RegularDeath() {
    Die(SoundIndex::EnemyDeath);
    if (gm::Random::Range(0, kMoneyDrawRange) == kMoneyDraw)
        if (CreateController* factory = CreateController::Instance()) factory->CreateMoney(transform().position());
    isDead = true;
    // The qualified name calls the base version directly. A virtual call would re-enter the
    // derived CharacterDestroy that called RegularDeath and recurse without end.
    EnemyController::CharacterDestroy();
}

void EnemyController::CharacterDestroy() {
    if (gm::Image* bar = healthImg.Get())
        if (gm::Transform* parent = bar->transform().parent()) parent->gameObject().SetActive(false);
    if (gm::GameObject* icon = targetIcon.Get()) icon->SetActive(false);
    // Every collider of the body: no bullet or trap meets it again.
    std::vector<gm::Collider*> colliders;
    gameObject()->GetComponentsInChildren<gm::Collider>(colliders, true);
    for (gm::Collider* col : colliders) col->SetEnabled(false);
    Utils::SetCountEnemyDead(Utils::GetTotalEnemyDead() + 1);
    CombatUtil::ShakeCamera(0.1f, 0.3f, 10, 90, false);
    if (gm::ModelRenderer* body = GetComponentInChildren<gm::ModelRenderer>()) {
        gm::Transform& node = body->transform();
        // The body sinks by 60% of its scaled height, taking 2 units when it has no model: a
        // height of 2 at scale 1 gives 1.2.
        const float depth = (body->model ? body->model->height : 2.0f) * node.lossyScale().y * 0.6f;
        // The sinking starts at 3 - 1.2 = 1.8 s and ends as the object is due to be destroyed. The
        // link ties the tween to the object's lifetime.
        gm::Tweens::DOLocalMoveY(node, node.localPosition().y - depth, kSinkSeconds)
            .SetDelay(kDestroyDelay - kSinkSeconds)
            .SetLink(*gameObject());
    }
    scene().Destroy(gameObject(), kDestroyDelay);
}

// A trap kills outright, whatever the health, through the one death path.
void EnemyController::OnTriggerEnter(gm::Collider& other) {
    if (other.CompareTag("Obstacle")) Kill();
}

// Each enemy bound to the player runs this on the same death, so its writes to the player and the
// stage must bear repeating.
void EnemyController::OnTargetDeath() {
    state = State::Idle;
    hasTarget = false;
    if (PlayerController* player = Player::Instance()) player->state = State::Die;
    CombatUtil::SetStage(GameStage::GameOver);
}

// Returning false ends the caller's coroutine, on a lost target or this enemy's death. A missing
// player object or one out of range returns true, so the chase keeps polling.
bool EnemyController::ChaseStep() {
    gm::NavMeshAgent* agent = pathfinder.Get();
    if (!hasTarget) {
        if (CombatUtil::Stage() == GameStage::GameOver) {
            CharacterIdle();
            if (agent) agent->speed = 0;
        }
        return false;
    }
    if (state == State::Die) {
        if (agent) agent->speed = 0;
        return false;
    }
    gm::GameObject* player = playerTarget.Get();
    if (!player) return true;
    const gm::Vec3 self = transform().position();
    const gm::Vec3 target = player->transform().position();
    if (glm::length(target - self) <= fovDistance && CombatUtil::Stage() != GameStage::GameOver) {
        const gm::Vec3 d = gm::math::SafeNormalize(target - self);
        state = State::Run;
        // Aims one unit short of the player, so the agent does not walk into them: from (0, 0, 0)
        // towards (5, 0, 0) it heads for (4, 0, 0).
        if (agent) agent->SetDestination(target - d);
        if (gm::Animator* anim = animator.Get()) anim->Play("Run");
        CheckDistanceAttack();
    }
    return true;
}

bool EnemyController::BlowReady(float reachSquared) {
    if (gm::Time::time() <= timeDelayAttack || !healthController) return false;
    gm::GameObject* player = playerTarget.Get();
    if (!player) return false;
    const gm::Vec3 offset = player->transform().position() - transform().position();
    // Both sides are squared, which avoids a root: a reachSquared of 4 needs the player strictly
    // closer than 2 units.
    if (glm::dot(offset, offset) >= reachSquared) return false;
    // Only a full pass books the next blow, so being out of reach costs no cooldown. A blow at
    // time 10 with an interval of 1 allows the next after 11.
    timeDelayAttack = gm::Time::time() + timeBetweenAttacks;
    return true;
}

void EnemyController::DealBlow() {
    if (HealthController* target = healthController.Get()) target->TakeDamage(damage, transform().position());
}

void EnemyController::AnimateBlow() {
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Attack", 0.1f);
}

} // namespace gunman
