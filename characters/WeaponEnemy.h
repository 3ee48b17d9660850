#pragma once
// An enemy's or a boss's weapon mount: equips its own gunMode at creation; SetCurrentGun hands the gun
// to the holder, which each mount kind finds its own way (the bosses' mounts live with the bosses).
#include <vector>

#include "combat/WeaponController.h"

namespace gunman {

class WeaponEnemy : public WeaponController {
public:
    gm::Ref<gm::Animator> anim;
    std::vector<gm::Ref<gm::GameObject>> gun;
    gm::Ref<Gun> primaryGun;

    void Awake() override { EquipWeapon(gunMode); }
    virtual void EquipWeapon(GunMode mode);
    virtual void SetCurrentGun() {}
    void Describe(gm::Fields& f) override;
};

// The regular shooter's mount: the holder is the shooting enemy on the same object.
class WeaponShooter : public WeaponEnemy {
public:
    void Awake() override { EquipWeapon(gunMode); }
    void EquipWeapon(GunMode mode) override { WeaponEnemy::EquipWeapon(mode); }
    void SetCurrentGun() override;
};

} // namespace gunman
