/*
 * Passes a mounted gun to the boss that fires it, together with its firing pace. The three mounts
 * share one template and differ only in the boss type they look for.
 */
#include "bosses/WeaponBoss.h"

#include "bosses/BossFlame.h"
#include "bosses/BossMarkers.h"
#include "bosses/BossNova.h"
#include "bosses/BossNovaSuper.h"
#include "combat/Gun.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gunman {

GM_REGISTER_COMPONENT(WeaponNova)
GM_REGISTER_COMPONENT(WeaponNovaSuper)
GM_REGISTER_COMPONENT(WeaponPoison)
GM_REGISTER_COMPONENT(Flame)
GM_REGISTER_COMPONENT(Nova)
GM_REGISTER_COMPONENT(NovaSuper)

namespace {

template <class Boss>
void HandOver(WeaponEnemy& mount) {
    Gun* gun = mount.primaryGun.Get();
    if (!gun) return;
    Boss* boss = mount.GetComponentInParent<Boss>();
    // The whole scene is searched only when no parent matches, so a nested mount gets its own
    // boss.
    if (!boss) boss = mount.scene().template FindObjectOfType<Boss>();
    if (!boss) {
        gm::Log::Warningf("{}: no {} to hand the gun to", mount.gameObject()->name, gm::TypeName(typeid(Boss)));
        return;
    }
    boss->currentGun = gun;
    // The gun's fireRate replaces the boss's own attack delay, in seconds: 0.5 gives a half-second
    // delay.
    boss->timeDelayAttack = gun->fireRate;
}

} // namespace

void WeaponNova::SetCurrentGun() { HandOver<BossNova>(*this); }
void WeaponNovaSuper::SetCurrentGun() { HandOver<BossNovaSuper>(*this); }
void WeaponPoison::SetCurrentGun() { HandOver<BossFlame>(*this); }

} // namespace gunman
