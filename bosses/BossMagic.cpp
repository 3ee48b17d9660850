/*
 * Counts delayTime down while the boss faces the player, then draws a spell, starts its animation
 * and sets the next delay. UpdateCharacter does so only while canAttack is set, which WakeUp does.
 * The bolt and the ring leave later, through the animation events CreateBomb and CreateBomb3, with
 * a glow and a mark covering the wait; the shower calls CreateBomb2 directly. Each release tests
 * for death again, since the boss may die between the cast and the event.
 */
#include "bosses/BossMagic.h"

#include <algorithm>

#include "combat/SpellBolt.h"
#include "combat/SpellMeteor.h"
#include "combat/CombatUtil.h"
#include "bosses/BossAim.h"
#include "bosses/WindUpMark.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossMagic)
GM_ANIMATION_EVENT(BossMagic, CreateBomb)
GM_ANIMATION_EVENT(BossMagic, CreateBomb2)
GM_ANIMATION_EVENT(BossMagic, CreateBomb3)

void BossMagic::Describe(gm::Fields& f) {
    EnemyController::Describe(f);
    f.Field("bombObj", bombObj).Field("meteorObj", meteorObj).Field("attackPosition", attackPosition);
    f.Field("delayTime", delayTime);
    f.Field("boltMark", boltMark).Field("ringMark", ringMark);
    // Below a second the bolt's delay (a second shorter) would be gone: a flood of spells.
    f.Check(timeDelayAttack >= kMinTimeDelayAttack, "timeDelayAttack", "must be at least 1 for the sorcerer");
}

void BossMagic::Start() {
    StartWaiting(false);
}

void BossMagic::UpdateCharacter() {
    if (canAttack) AttackBehavior();
}

void BossMagic::AttackBehavior() {
    if (state == State::Die || isDead || CombatUtil::Stage() == GameStage::GameOver) return;
    transform().LookAt(PlayerPosition());
    delayTime -= gm::Time::deltaTime();
    // A spell comes when the delay drops below zero, so a delayTime left at 0 casts on the first
    // update with time elapsed. A larger value in the content holds the opening spell back.
    if (delayTime >= 0) return;
    gm::Animator* anim = animator.Get();
    // Range leaves out its upper end, so the draw is 1 to 100: half bolts, 30 in a hundred
    // showers, 20 rings.
    switch (SpellOf(gm::Random::Range(1, 101))) {
    case 1:
        if (anim) anim->CrossFadeInFixedTime("Skill1", 0.1f);
        // With timeDelayAttack at 3 the pauses are 2 seconds after a bolt, 4 after a shower and 5
        // after a ring. At 1 the bolt's would be 0, and kMinDelay makes it half a second.
        delayTime = std::max(kMinDelay, timeDelayAttack - 1);
        GlowUntil("Skill1", "CreateBomb");
        if (WindUpMark* mark = boltMark.Get())
            mark->HoldLine(transform().position(), PlayerPosition(), WindUpOf("Skill1", "CreateBomb"));
        break;
    case 2:
        delayTime = timeDelayAttack + 1;
        if (anim) anim->CrossFadeInFixedTime("Skill2", 0.1f);
        CreateBomb2();
        break;
    default:
        if (anim) anim->CrossFadeInFixedTime("Skill3", 0.1f);
        delayTime = timeDelayAttack + 2;
        GlowUntil("Skill3", "CreateBomb3");
        if (WindUpMark* mark = ringMark.Get()) mark->Hold(transform().position(), WindUpOf("Skill3", "CreateBomb3"));
        break;
    }
}

void BossMagic::CreateBomb() {
    if (isDead || state == State::Die) return;
    if (WindUpMark* mark = boltMark.Get()) mark->Hide();
    if (BossAim::Launch<SpellBolt>(bombObj, attackPosition.Get(), PlayerPosition(), 0, damage, *gameObject())) CombatUtil::ShakeCamera(0.15f, 0.25f, 10, 90, true);
}

void BossMagic::CreateBomb2() {
    if (isDead || state == State::Die) return;
    if (!meteorObj) {
        gm::Log::Warningf("{}: no meteor template", gameObject()->name);
        return;
    }
    for (int i = 0; i < kMeteors; ++i) {
        // The 1 is added because Range leaves out its upper end: x runs from -10 to 9. Draws are
        // independent, so two meteors may share a spot.
        const int x = gm::Random::Range(kMeteorMinX, kMeteorMaxX + 1);
        const int z = gm::Random::Range(kMeteorMinZ, kMeteorMaxZ + 1);
        gm::GameObject* meteor =
            gm::Instantiate(meteorObj, gm::Vec3(static_cast<float>(x), kMeteorHeight, static_cast<float>(z)), gm::Quat(1, 0, 0, 0));
        // The cast drops the fraction: a damage of 12.9 hits for 12.
        if (auto* m = meteor ? meteor->GetComponent<SpellMeteor>() : nullptr) m->damage = static_cast<int>(damage);
    }
}

void BossMagic::CreateBomb3() {
    if (isDead || state == State::Die) return;
    if (!bombObj) {
        gm::Log::Warningf("{}: no bolt template", gameObject()->name);
        return;
    }
    if (WindUpMark* mark = ringMark.Get()) mark->Hide();
    CombatUtil::ShakeCamera(0.3f, 0.75f, 10, 90, true);
    const gm::Vec3 at = transform().position() + gm::Vec3(0, kRingRaise, 0);
    for (int i = 0; i < kRingBolts; ++i) {
        // Steps of 36 degrees, from 0 to 324, close the circle with ten bolts, so the angle must
        // change along with kRingBolts. The angles do not depend on where the boss is facing.
        gm::GameObject* bolt = gm::Instantiate(bombObj, at, gm::math::Euler(0, 36.0f * static_cast<float>(i), 0));
        if (auto* b = bolt ? bolt->GetComponent<SpellBolt>() : nullptr) b->damage = static_cast<int>(damage);
    }
}

} // namespace gunman
