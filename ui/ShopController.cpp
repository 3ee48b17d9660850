/*
 * Keeps at most one weapon preview alive and serves the sprite tables to the items. Awake repairs
 * the saved weapon index if needed and shows that weapon; later the items call SwitchWeapons to
 * change it. The weapon Ref and shown_ together tell what stands in the preview. The money and
 * diamond boxes are filled each time the panel is enabled.
 */
#include "ui/ShopController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "base/Utils.h"
#include "ui/UI.h"

namespace gunman {

GM_REGISTER_COMPONENT(ShopController)

void ShopController::Describe(gm::Fields& f) {
    f.Field("buttonIcon", buttonIcon).Field("backgroundItem", backgroundItem).Field("IconStatusLock", IconStatusLock);
    f.Field("iconSelectItems", iconSelectItems).Field("money", money).Field("diamonds", diamonds).Field("textShowNameWeapon", textShowNameWeapon);
    f.Field("getchildObject", getchildObject).Field("closeShop", closeShop);
    f.Field("positonSpawnWeaponReview", positionSpawnWeaponReview).Field("weaponReview", weaponReview);
    f.Field("weapon", weapon);
}

void ShopController::Awake() {
    if (gm::Button* close = closeShop.Get())
        close->onClick.Add(this, [this] {
            if (UIController* ui = UI::Instance())
                if (gm::GameObject* ingame = ui->panelIngame.Get()) ingame->SetActive(true);
            gameObject()->SetActive(false);
        });
    const int equipped = Utils::GetIndexWeapon();
    // The number of previews is the number of weapons: with 12 of them, 0 to 11 are accepted, and
    // 12 or -1 is replaced by 0 in the saved data too.
    if (equipped < 0 || equipped >= WeaponCount()) {
        // A damaged store: the pistol, which every player owns, is equipped again.
        gm::Log::Warningf("ShopController: the saved weapon index {} is not a weapon; weapon 0 is equipped", equipped);
        Utils::SetIndexWeapon(0);
    }
    SwitchWeapons(Utils::GetIndexWeapon());
}

// The balances are read only here, so an amount that changes while the panel stays open shows at
// the next opening.
void ShopController::OnEnable() {
    auto show = [](const gm::Ref<gm::RectTransform>& box, int amount) {
        if (gm::RectTransform* b = box.Get())
            if (auto* text = b->gameObject()->GetComponentInChildren<gm::Text>(true)) text->text = std::to_string(amount);
    };
    show(money, Utils::GetTotalMoney());
    show(diamonds, Utils::GetDiamonds());
}

gm::GameObject* ShopController::SwitchWeapons(int index) {
    // Viewing the same weapon again keeps its object. Both tests are needed: shown_ keeps its old
    // number after a preview is gone, and only the live Ref tells that there is something to
    // return.
    if (gm::GameObject* same = weapon.Get(); same && shown_ == index) return same;
    // The old preview goes before the new index is checked, so a bad index leaves the place empty
    // and not with the wrong weapon.
    if (gm::GameObject* old = weapon.Get()) scene().Destroy(old);
    weapon = nullptr;
    if (index < 0 || index >= WeaponCount() || !weaponReview[static_cast<size_t>(index)]) {
        gm::Log::Warningf("Index weapon null: no preview for weapon {}", index);
        return nullptr;
    }
    gm::GameObject* parent = positionSpawnWeaponReview.Get();
    gm::GameObject* made = gm::Instantiate(weaponReview[static_cast<size_t>(index)], parent ? &parent->transform() : nullptr);
    weapon = made;
    shown_ = index;
    return made;
}

// Guards against tables the scene filled short: entry 2 of a table of two is logged by name and
// gives an empty sprite, not a read past the end.
gm::Sprite ShopController::Pick(const std::vector<gm::Sprite>& table, size_t i, const char* name) {
    if (i < table.size()) return table[i];
    gm::Log::Warningf("ShopController: {} has no entry {}", name, i);
    return {};
}

} // namespace gunman
