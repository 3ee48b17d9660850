/*
 * Mounts an enemy's gun through the base controller's Mount; SetCurrentGun runs only when that
 * call returns true.
 */
#include "characters/WeaponEnemy.h"

#include "characters/EnemyShooterController.h"
#include "combat/Gun.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(WeaponEnemy)
GM_REGISTER_COMPONENT(WeaponShooter)

void WeaponEnemy::Describe(gm::Fields& f) {
    WeaponController::Describe(f);
    f.Field("anim", anim).Field("gun", gun).Field("primaryGun", primaryGun);
}

void WeaponEnemy::EquipWeapon(GunMode mode) {
    if (Mount(mode, gunMode == GunMode::Pistol, gun, primaryGun, anim)) SetCurrentGun();
}

void WeaponShooter::SetCurrentGun() {
    Gun* firing = primaryGun.Get();
    EnemyShooterController* holder = GetComponent<EnemyShooterController>();
    if (!firing || !holder) return;
    holder->currentGun = firing;
    // The delay comes from the gun, so it has to be set again whenever the holder's gun changes.
    holder->timeDelayAttack = firing->fireRate;
}

} // namespace gunman
