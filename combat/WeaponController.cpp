/*
 * Swaps the gun a character holds. Mount turns the mode into a template path, drops the old gun,
 * places the template under one or two mount points and gives the animator the controller named by
 * the firing gun. After any outcome primaryGun matches the return value, null included.
 */
#include "combat/WeaponController.h"

#include "combat/Gun.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gunman {

GM_REGISTER_COMPONENT(WeaponController)

std::string WeaponController::GunPath(GunMode mode) {
    const auto& names = gm::EnumNames<GunMode>::Names();
    // Names are looked up by value, so the name list must keep the enum's order without gaps. A
    // value of 13 has no name and gives "Weapon/13".
    const auto i = static_cast<size_t>(mode);
    return "Weapon/" + (i < names.size() ? names[i] : std::to_string(i));
}

namespace {

Gun* MountCopy(const gm::PrefabRef& prefab, const std::vector<gm::Ref<gm::GameObject>>& gun, size_t mount) {
    gm::GameObject* parent = mount < gun.size() ? gun[mount].Get() : nullptr;
    if (!parent) {
        gm::Log::Errorf("Weapon mount point {} is not set", mount);
        return nullptr;
    }
    gm::GameObject* model = gm::Instantiate(prefab, &parent->transform());
    if (!model) return nullptr;
    Gun* g = model->GetComponentInChildren<Gun>(true);
    if (!g) gm::Log::Errorf("Template {} has no Gun", prefab.path());
    return g;
}

} // namespace

Gun* WeaponController::Mount(GunMode mode, bool twin, const std::vector<gm::Ref<gm::GameObject>>& gun,
                             gm::Ref<Gun>& primaryGun, const gm::Ref<gm::Animator>& anim) {
    if (Gun* old = primaryGun.Get()) old->scene().Destroy(old->gameObject());
    primaryGun = nullptr;
    gm::PrefabRef prefab(gm::Resources::Load(GunPath(mode)));
    if (!prefab) return nullptr;
    Gun* firing = nullptr;
    if (twin) {
        MountCopy(prefab, gun, 1);  // carried for show
        firing = MountCopy(prefab, gun, 2);
    } else {
        firing = MountCopy(prefab, gun, 0);
    }
    primaryGun = firing;
    if (!firing) return nullptr;
    if (gm::Animator* a = anim.Get()) {
        auto controller = gm::AnimatorControllerRef::Load("Animator/" + firing->animatorName);
        // If the controller does not load, the animator keeps its current one and the gun is still
        // returned.
        if (controller) a->SetRuntimeAnimatorController(controller);
    }
    return firing;
}

} // namespace gunman
