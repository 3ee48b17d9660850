/*
 * Turns animation events into effects and shots: two of them play a linked particle effect if one
 * is set, and the third goes to the BossFlame found among the parents, which makes the throw.
 */
#include "bosses/AnimEvent.h"

#include "bosses/BossFlame.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"

namespace gunman {

GM_REGISTER_COMPONENT(AnimEvent)
GM_ANIMATION_EVENT(AnimEvent, PlayLeft)
GM_ANIMATION_EVENT(AnimEvent, PlayRight)
GM_ANIMATION_EVENT(AnimEvent, Shot)

void AnimEvent::Describe(gm::Fields& f) { f.Field("left", left).Field("right", right); }

void AnimEvent::Awake() { bossFlame = GetComponentInParent<BossFlame>(); }

void AnimEvent::PlayLeft() {
    if (gm::ParticleSystem* fx = left.Get()) fx->Play();
}

void AnimEvent::PlayRight() {
    if (gm::ParticleSystem* fx = right.Get()) fx->Play();
}

void AnimEvent::Shot() {
    // Repeats the lookup made in Awake, so a boss that was not found then can still be picked up
    // here.
    if (!bossFlame) bossFlame = GetComponentInParent<BossFlame>();
    BossFlame* boss = bossFlame.Get();
    if (!boss) {
        gm::Log::Warningf("{}: no flame boss among its parents", gameObject()->name);
        return;
    }
    boss->ShotAddForce();
}

} // namespace gunman
