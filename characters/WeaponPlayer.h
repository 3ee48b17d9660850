#pragma once
// The player's weapon mount: equips the kind of the saved weapon index and hands the gun to the player.
#include <vector>

#include "combat/WeaponController.h"

namespace gunman {

class WeaponPlayer : public WeaponController {
public:
    gm::Ref<gm::Animator> anim;
    std::vector<gm::Ref<gm::GameObject>> gun;
    gm::Ref<Gun> primaryGun;

    // The kind for a saved weapon index; false for an index outside the table.
    static bool KindOfIndex(int index, GunMode& mode);

    void Awake() override;
    void EquipWeapon(GunMode mode);
    void Describe(gm::Fields& f) override;
};

} // namespace gunman
