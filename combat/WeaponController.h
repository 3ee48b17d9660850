#pragma once
// A weapon mount on a character model: loads a gun model of one kind from "Weapon/", hangs it on the
// hand points and swaps the model's animation controller for the one the gun names.
#include <vector>

#include "combat/GunMode.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gm {
class Animator;
}

namespace gunman {

class Gun;

class WeaponController : public gm::Component {
public:
    GunMode gunMode = GunMode::Pistol;

    void Describe(gm::Fields& f) override {
        f.Field("gunMode", gunMode);
        f.BuildsTemplate("gunMode", GunPath(gunMode));
    }

    // "Weapon/AG_043" for AG_043.
    static std::string GunPath(GunMode mode);

protected:
    // Drops the gun that primaryGun holds, mounts `mode` (two copies under hand mounts 1 and 2 when
    // twin, the second one firing; else one under mount 0), swaps anim's controller, and returns the
    // gun that fires (null, logged, when the template is missing or carries no gun).
    static Gun* Mount(GunMode mode, bool twin, const std::vector<gm::Ref<gm::GameObject>>& gun,
                      gm::Ref<Gun>& primaryGun, const gm::Ref<gm::Animator>& anim);
};

} // namespace gunman
