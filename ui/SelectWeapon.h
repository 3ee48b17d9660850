#pragma once
// One weapon of the shop. It is owned or not; one that is not is unlocked in the way the scene sets:
// a rewarded advert once a stage is reached, money, diamonds, or a rewarded advert. Choosing an owned
// or newly unlocked weapon equips it and starts the level again with it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/AD_State.h"
#include "ui/TypeBuy.h"

namespace gm {
class Button;
class Image;
class Text;
} // namespace gm

namespace gunman {

class SelectWeapon : public gm::Component {
public:
    // The weapon index: the gun table's and the ownership keys'.
    int index = 0;
    bool isAds = false;
    bool isBuyDiamond = false;
    bool isBuyPrice = false;
    bool isUnlockWithLevel = false;
    // Price in money or diamonds.
    int amount = 0;
    // The stage a stage-locked weapon needs.
    int indexLevelUnlock = 0;
    TypeBackGroundItem groundItem = TypeBackGroundItem::Bronze;
    // Its children 0 to 4 are the status overlays: owned, money price, advert, diamond price, stage lock.
    gm::Ref<gm::Button> sellectWeapon;
    gm::Ref<gm::Button> viewWeapon;
    gm::Ref<gm::Image> imgIconLock;
    gm::Ref<gm::Image> imgBgItem;
    gm::Ref<gm::Image> imgBgLock;
    gm::Ref<gm::Text> txtLevelUnlock;

    // Overlay children of sellectWeapon, and badge children of the item's own node.
    static constexpr int kOverlayOwned = 0;
    static constexpr int kOverlayMoney = 1;
    static constexpr int kOverlayAds = 2;
    static constexpr int kOverlayDiamond = 3;
    static constexpr int kOverlayStage = 4;

    static inline const std::string kNotEnoughStage = "Not enough Stage to unlock weapon";
    static inline const std::string kNotEnoughMoney = "Not enough money buy weapon";
    static inline const std::string kNotEnoughDiamond = "Not enough diamond buy weapon!";

    void Awake() override;
    void Start() override { Init(); }

    void Init();
    void TypeMode(TypeBuy typeBuy);
    void SelectIteam();
    // Equips the weapon (owning it first) and starts the level again with it.
    void LoadData();
    void ShowReviewItem();
    void SetSpriteActive(int overlay, bool isActive);
    void SetAmount(bool isTypeBuy, int childCount, int amount);
    void SetAmountPrice(int amount) { SetAmount(isBuyPrice, kOverlayMoney, amount); }
    void SetDiamond(int amount) { SetAmount(isBuyDiamond, kOverlayDiamond, amount); }
    void SetBackgroundItem(TypeBackGroundItem) {}

    bool IsOwned() const;
    // How the item shows now (Select for the equipped one).
    TypeBuy Mode() const { return mode_; }

    void Describe(gm::Fields& f) override;

private:
    void BuyWithAdvert();
    void OnAdvert(AD_State state);
    void SetSelectPicture(size_t entry);
    static bool FullItems();
    static void Error(const std::string& text);

    TypeBuy mode_ = TypeBuy::Lock;
};

} // namespace gunman
