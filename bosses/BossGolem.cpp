/*
 * Runs a boss through a repeating cycle of coroutines: CheckDistance wakes it, ChaseBehavior
 * follows the player for a set time, and AttackBehavior winds up, lunges, recovers and starts the
 * next chase. Both routines test Engaged around their waits and end in Halt when the fight is
 * over. The handles cor_Chase and cor_Attack tell which phase is running and let CharacterAttack
 * stop it at death. LungeEnd serves both the floor mark and the movement, so they follow the same
 * wall rule.
 */
#include "bosses/BossGolem.h"

#include "bosses/WindUpMark.h"

#include <algorithm>

#include <string>

#include "characters/HealthController.h"
#include "combat/CombatUtil.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossGolem)

namespace {
// The lunge's wall test runs at about the golem's waist.
constexpr float kLungeRayHeight = 1;
} // namespace

void BossGolem::Describe(gm::Fields& f) {
    BossController::Describe(f);
    f.Field("dashFx", dashFx).Field("lungeMarker", lungeMarker);
}

void BossGolem::MarkLunge(const gm::Vec3* end, float progress) {
    WindUpMark* marker = lungeMarker.Get();
    if (!marker) return;
    if (end)
        marker->Show(gm::Vec3(end->x, transform().position().y, end->z), progress);
    else
        marker->Hide();
}

void BossGolem::Awake() {
    BossController::Awake();
    rb = GetComponent<gm::Rigidbody>();
    // This value is kept for DelayMovment to restore after an attack; ChaseBehavior draws a fresh
    // bonus for each chase.
    speed = speedMovement + gm::Random::Range(kSpeedBonusMin, kSpeedBonusMax);
    SetAgentSpeed(speed);
}

void BossGolem::Start() {
    Init();
    state = State::Idle;
    CharacterIdle();
    // CharacterMove starts the CheckDistance routine, which leads to WakeUp, so it comes after
    // Init and the idle state are in place.
    CharacterMove();
}

void BossGolem::SetAgentSpeed(float value) {
    if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->speed = value;
}

// The common end of the cycle. Mark and glow go as well, since the fight can stop in the middle of
// a wind-up.
void BossGolem::Halt() {
    MarkLunge(nullptr, 0);
    EndGlow();
    SetAgentSpeed(0);
    if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->ResetPath();
}

// The body's size for LungeEnd's wall gap: the capsule's radius if there is one, then the agent's,
// then half a unit.
float BossGolem::Radius() const {
    if (auto* capsule = GetComponent<gm::CapsuleCollider>()) return capsule->radius;
    if (gm::NavMeshAgent* agent = pathfinder.Get()) return agent->radius;
    return 0.5f;
}

void BossGolem::WakeUp() {
    cor_Chase = StartCoroutine(ChaseBehavior());
    if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Run", 0.1f);
}

gm::Routine BossGolem::ChaseBehavior() {
    float chase = timeDelayAttack;
    SetAgentSpeed(speedMovement + gm::Random::Range(kSpeedBonusMin, kSpeedBonusMax));
    while (hasTarget && chase >= 0) {
        chase -= gm::Time::deltaTime();
        if (!Engaged()) break;
        state = State::Run;
        if (gm::GameObject* player = Target())
            if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->SetDestination(player->transform().position());
        gm::NextFrame frame;
        co_await frame;
    }
    // Emptied before the next phase starts, so Chasing() turns false and CharacterAttack does not
    // try to stop a routine that is about to end.
    cor_Chase = {};
    // A dead player, a dead golem or the game's end closes the cycle here: nothing to lunge at.
    if (Engaged())
        cor_Attack = StartCoroutine(AttackBehavior());
    else
        Halt();
}

gm::Routine BossGolem::AttackBehavior() {
    SetAgentSpeed(0);
    // Far off it winds up with "Skill"; close by it strikes at once.
    const bool far = DistanceToPlayer() > kStrikeDistance;
    // A close strike starts at 0 and still passes the loop at least once, because the test is >=
    // 0: it faces the player and waits a frame before lunging.
    float prepare = far ? kWindUp : 0;
    if (gm::Animator* anim = animator.Get())
        anim->Play(far ? std::string("Skill") : "Attack" + std::to_string(gm::Random::Range(0, kAttackAnimations)));
    if (far) Glow(kWindUp);
    while (prepare >= 0) {
        prepare -= gm::Time::deltaTime();
        if (!Engaged()) {
            cor_Attack = {};
            Halt();
            co_return;
        }
        if (gm::GameObject* player = Target()) {
            FacePoint(player->transform().position());
            if (far) {
                const gm::Vec3 end = LungeEnd(player->transform().position());
                // The mark is placed anew each frame as the player moves. With 0.25 of the
                // one-second wind-up left, progress is 0.75.
                MarkLunge(&end, 1 - prepare / kWindUp);
            }
        }
        gm::NextFrame frame;
        co_await frame;
    }
    MarkLunge(nullptr, 0);
    EndGlow();
    // Checked again because the fight may have ended during the last awaited frame, after the
    // loop's own test.
    if (!Engaged()) {
        cor_Attack = {};
        Halt();
        co_return;
    }
    if (gm::ParticleSystem* fx = dashFx.Get()) fx->Play();
    // The end point is fixed here from the player's present position; the lunge does not follow
    // him afterwards.
    if (gm::GameObject* player = Target())
        gm::Tweens::DOMove(transform(), LungeEnd(player->transform().position()), kLungeTime).SetLink(*this);
    // The wait begins together with the lunge, so of its 1 second 0.25 is movement and about 0.75
    // is standing still.
    gm::WaitForSeconds recover{kRecovery};
    co_await recover;
    cor_Attack = {};
    if (Engaged())
        cor_Chase = StartCoroutine(ChaseBehavior());
    else
        Halt();
}

gm::Vec3 BossGolem::LungeEnd(const gm::Vec3& point) const {
    const gm::Vec3 from = transform().position();
    gm::Vec3 way = point - from;
    way.y = 0;
    const float length = glm::length(way);
    // Standing on the point leaves no direction, and dividing by the length below would fail.
    if (length < gm::math::Epsilon) return from;
    const gm::Vec3 dir = way / length;
    gm::RaycastHit hit;
    float reach = length;
    // The ray reaches one radius past the point, so a wall just behind it still shortens the
    // lunge. For a point 10 away and a radius of 0.5, a wall hit at 6 gives a reach of 5.5 and one
    // at 10.2 gives 9.7. A wall nearer than the radius gives 0 and not a step backwards.
    if (gm::Physics::Raycast(from + gm::Vec3(0, kLungeRayHeight, 0), dir, length + Radius(),
                             gm::LayerMask::GetMask({"Block"}), &hit, gm::QueryTriggerInteraction::Ignore))
        reach = std::max(0.0f, std::min(length, hit.distance - Radius()));
    return from + dir * reach;
}

void BossGolem::OnTriggerEnter(gm::Collider& other) {
    // Contact hurts in any phase of the cycle, not just during the lunge.
    if (isDead || !hasTarget || !other.CompareTag("Player")) return;
    CombatUtil::PlaySound(SoundIndex::Hit);
    if (HealthController* target = healthController.Get()) target->TakeDamage(damage, transform().position());
}

// Serves as the stop for the whole cycle: StopBehaviour calls it at death. Emptying the handles
// makes Chasing() and Attacking() report false.
void BossGolem::CharacterAttack() {
    if (cor_Attack) StopCoroutine(cor_Attack);
    if (cor_Chase) StopCoroutine(cor_Chase);
    cor_Attack = {};
    cor_Chase = {};
}

void BossGolem::CheckDistanceAttack() {
    gm::GameObject* player = Target();
    if (gm::Time::time() <= timeDelayAttack || !player) return;
    state = State::Attack;
    // Draws 0 to 4: a 0 allows the skill out to a squared distance of 150, the other four values a
    // plain strike within 20. At 100 a draw of 3 therefore just turns the golem. The distance here
    // includes height, unlike SqrDistanceToPlayer.
    const int r = gm::Random::Range(0, kSkillDrawRange);
    const gm::Vec3 p = player->transform().position();
    const gm::Vec3 offset = p - transform().position();
    const float s = glm::dot(offset, offset);
    gm::Animator* anim = animator.Get();
    if (r != 0 && s < kStrikeReachSquared) {
        if (cor_DelayAttack) return;
        timeDelayAttack = gm::Time::time() + timeBetweenAttacks;
        SetAgentSpeed(0);
        if (anim) anim->Play("Attack" + std::to_string(gm::Random::Range(0, kAttackAnimations)));
        cor_DelayAttack = StartCoroutine(DelayMovment(1));
    } else if (r == 0 && s < kSkillReachSquared) {
        if (cor_DelayAttack) return;
        timeDelayAttack = gm::Time::time() + timeBetweenAttacks;
        SetAgentSpeed(0);
        if (anim) anim->Play("Skill");
        // The end point is taken now, but the move starts 1.5 seconds later and lasts 0.25, so it
        // is over at 1.75, before the 2-second DelayMovment gives the agent its speed back.
        gm::Tweens::DOMove(transform(), LungeEnd(p), kLungeTime).SetDelay(kSkillLungeDelay).SetLink(*this);
        cor_DelayAttack = StartCoroutine(DelayMovment(2));
    }
    gm::Tweens::DOLookAt(transform(), gm::Vec3(p.x, transform().position().y, p.z), 0.25f);
}

gm::Routine BossGolem::DelayMovment(float s) {
    gm::WaitForSeconds wait{s};
    co_await wait;
    SetAgentSpeed(speed);
    // The empty handle is what lets CheckDistanceAttack start another attack.
    cor_DelayAttack = {};
}

gm::Routine BossGolem::UpdatePathFinder() {
    while (hasTarget) {
        bool chase = false;
        if (!ChaserRefresh(true, chase)) co_return;
        if (chase) {
            state = State::Run;
            // Target() is used without a null test because chase is true just when a player was
            // found.
            if (gm::NavMeshAgent* agent = pathfinder.Get()) agent->SetDestination(Target()->transform().position());
        }
        gm::WaitForSeconds wait{kPathRefresh};
        co_await wait;
    }
}

} // namespace gunman
