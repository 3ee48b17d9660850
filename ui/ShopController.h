#pragma once
// The weapon shop panel: a 3D preview of one weapon over a grid of items (SelectWeapon, one per
// weapon). Reached as ShopController::Instance().
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "base/Singleton.h"

namespace gm {
class Button;
class RectTransform;
class Text;
} // namespace gm

namespace gunman {

class ShopController : public Singleton<ShopController> {
public:
    // Item button pictures; entry 1 is used.
    std::vector<gm::Sprite> buttonIcon;
    // Item backgrounds: 0 normal, 1 selected.
    std::vector<gm::Sprite> backgroundItem;
    // Status icons: 0 locked, 1 selected, 2 unlocked.
    std::vector<gm::Sprite> IconStatusLock;
    // Pictures of an item's select button: 0 owned, 1 advert, 2 paid or stage-locked.
    std::vector<gm::Sprite> iconSelectItems;
    gm::Ref<gm::RectTransform> money;
    // The diamond box, with the player's diamonds.
    gm::Ref<gm::RectTransform> diamonds;
    gm::Ref<gm::Text> textShowNameWeapon;
    // The grid of the items.
    gm::Ref<gm::GameObject> getchildObject;
    gm::Ref<gm::Button> closeShop;
    gm::Ref<gm::GameObject> positionSpawnWeaponReview;
    // The preview of each weapon, by weapon index.
    std::vector<gm::PrefabRef> weaponReview;
    // The preview shown now.
    gm::Ref<gm::GameObject> weapon;

    void Awake() override;
    // The money and the diamonds the player has, in the panel's two boxes.
    void OnEnable() override;
    // Shows weapon `index` in the preview and returns it; an index without a preview is logged and
    // shows none.
    gm::GameObject* SwitchWeapons(int index);
    int WeaponCount() const { return static_cast<int>(weaponReview.size()); }

    // Entry i of a sprite table, or none (logged) when the scene gave fewer.
    static gm::Sprite Pick(const std::vector<gm::Sprite>& table, size_t i, const char* name);

    void Describe(gm::Fields& f) override;

private:
    int shown_ = -1;  // the weapon index of the preview
};

} // namespace gunman
