/*
 * Turns the saved weapon index into a gun in the player's hands. On waking, the index is looked up
 * in a fixed table, an index outside it is replaced by 0, and the resulting kind is mounted
 * through the base class. The gun that comes back is then handed to the player controller together
 * with its fire rate.
 */
#include "characters/WeaponPlayer.h"

#include <array>

#include "characters/Player.h"
#include "characters/PlayerController.h"
#include "combat/Gun.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "base/Utils.h"

namespace gunman {

GM_REGISTER_COMPONENT(WeaponPlayer)

namespace {
// The position in this table is the number that gets saved, so reordering it or inserting an entry
// changes which gun an existing save gives; index 2, for example, is Sniper.
constexpr std::array<GunMode, 9> kPlayerWeapons = {GunMode::Pistol,  GunMode::Aka,      GunMode::Sniper,
                                                   GunMode::Gattling, GunMode::AG_043,   GunMode::Bennelli,
                                                   GunMode::Circle,  GunMode::GunKnife, GunMode::Laze};
}

void WeaponPlayer::Describe(gm::Fields& f) {
    WeaponController::Describe(f);
    f.Field("anim", anim).Field("gun", gun).Field("primaryGun", primaryGun);
    // The player carries whichever of these the saved data names.
    for (GunMode mode : kPlayerWeapons) f.BuildsTemplate("savedWeapon", GunPath(mode));
}

bool WeaponPlayer::KindOfIndex(int index, GunMode& mode) {
    if (index < 0 || index >= static_cast<int>(kPlayerWeapons.size())) return false;
    mode = kPlayerWeapons[static_cast<size_t>(index)];
    return true;
}

void WeaponPlayer::Awake() {
    GunMode mode;
    if (const int saved = Utils::GetIndexWeapon(); !KindOfIndex(saved, mode)) {
        gm::Log::Warningf("Saved weapon {} does not exist; the player gets weapon 0", saved);
        Utils::SetIndexWeapon(0);
        // The failed lookup left mode unset; index 0 is inside the table, so this call fills it
        // before EquipWeapon reads it.
        KindOfIndex(0, mode);
    }
    EquipWeapon(mode);
}

void WeaponPlayer::EquipWeapon(GunMode mode) {
    // The flag comes from the saved index, not from mode, so a caller that equips another kind has
    // to save its index first for the two to agree.
    Gun* firing = Mount(mode, Utils::GetIndexWeapon() == 0, gun, primaryGun, anim);
    if (!firing) return;
    PlayerController* player = GetComponentInParent<PlayerController>();
    if (!player) player = Player::Instance();
    if (!player) return;
    player->currentGun = firing;
    player->timeDelayAttack = firing->fireRate;
}

} // namespace gunman
