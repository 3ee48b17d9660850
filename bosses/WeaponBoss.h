#pragma once
// The weapon mounts of the bosses that fight with a gun. Each hands the gun to its boss: the one on
// its own object or among its parents, else the scene's one.
#include "characters/WeaponEnemy.h"

namespace gunman {

class WeaponNova : public WeaponEnemy {
public:
    void Awake() override { EquipWeapon(gunMode); }
    void EquipWeapon(GunMode mode) override { WeaponEnemy::EquipWeapon(mode); }
    void SetCurrentGun() override;
};

class WeaponNovaSuper : public WeaponEnemy {
public:
    void Awake() override { EquipWeapon(gunMode); }
    void EquipWeapon(GunMode mode) override { WeaponEnemy::EquipWeapon(mode); }
    void SetCurrentGun() override;
};

class WeaponPoison : public WeaponEnemy {
public:
    void Awake() override { EquipWeapon(gunMode); }
    void EquipWeapon(GunMode mode) override { WeaponEnemy::EquipWeapon(mode); }
    void SetCurrentGun() override;
};

} // namespace gunman
