/*
 * Runs one shop item from its first look to the purchase. Init picks the look from ownership, the
 * saved stage and the scene's flags, and SelectIteam tests the same flags in the same order on a
 * click, so the item shows what a click will ask for; the two must be changed together. Money and
 * diamonds are taken at once, while an advert answers later through OnAdvert. Each successful way
 * ends in LoadData, which saves the unlock and the equipped index and loads the game scene.
 * Pictures and the preview come from ShopController.
 */
#include "ui/SelectWeapon.h"
#include "base/SceneNames.h"
#include "ui/LanguageTexts.h"

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "net/LogEventApi.h"
#include "sdk/AdsHelper.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "ui/ShopController.h"
#include "ui/UI.h"

namespace gunman {

GM_REGISTER_COMPONENT(SelectWeapon)

namespace {

void SetSprite(const gm::Ref<gm::Image>& image, const gm::Sprite& sprite) {
    if (gm::Image* i = image.Get()) i->sprite = sprite;
}

// Called for a money purchase and for a paid-out advert; without a LogEventApi the report is
// dropped and the purchase goes on.
void ReportPurchase(int index) {
    if (auto api = LogEventApi::Instance()) api->logBuyGunAtID(index);
}

} // namespace

void SelectWeapon::Describe(gm::Fields& f) {
    f.Field("index", index).Field("isAds", isAds).Field("isBuyDiamond", isBuyDiamond).Field("isBuyPrice", isBuyPrice);
    f.Field("isUnlockWithLevel", isUnlockWithLevel).Field("amount", amount).Field("indexLevelUnlock", indexLevelUnlock);
    // A negative price would turn the balance test around: with no money, 0 < -5 is false and the
    // purchase would go through.
    f.Refuse(amount < 0, "amount", "a price is not below 0");
    f.Field("groundItem", groundItem).Field("sellectWeapon", sellectWeapon).Field("viewWeapon", viewWeapon);
    f.Field("imgIconLock", imgIconLock).Field("imgBgItem", imgBgItem).Field("imgBgLock", imgBgLock);
    f.Field("txtLevelUnlock", txtLevelUnlock);
}

void SelectWeapon::Awake() {
    if (gm::Button* b = sellectWeapon.Get()) b->onClick.Add(this, [this] { SelectIteam(); });
    if (gm::Button* b = viewWeapon.Get()) b->onClick.Add(this, [this] { ShowReviewItem(); });
}

// The item keeps no copy of the answer, so OnAdvert and SelectIteam see an unlock made since Init
// ran.
bool SelectWeapon::IsOwned() const { return Utils::IsUnlockWeapon(index); }

// While this is true, ownership and every lock are passed over, both in the look and on a click.
// Without a GameManager the usual rules hold.
bool SelectWeapon::FullItems() {
    GameManager* game = GameManager::InstanceIfAny();
    return game && game->isUnlockFullItems;
}

void SelectWeapon::Error(const std::string& text) {
    if (UIController* ui = UI::Instance()) ui->PopupError(text);
}

// Chooses one look, the first that fits: everything unlocked, stage lock, advert after the stage,
// money, diamonds, plain advert, owned. An item with several flags set shows just the first of
// them. The locked looks never call TypeMode, so mode_ keeps its starting value Lock for them.
void SelectWeapon::Init() {
    const bool owned = IsOwned();
    const int equipped = Utils::GetIndexWeapon();
    const int stage = StageController::GetCurrentStage();
    // Shared by the first and last branches. With weapon 3 equipped, item 3 goes to Select and the
    // other owned items to Unlock.
    auto showOwned = [&] {
        SetSpriteActive(kOverlayOwned, true);
        SetSelectPicture(0);
        if (gm::Image* veil = imgBgLock.Get()) veil->gameObject()->SetActive(false);
        TypeMode(index == equipped ? TypeBuy::Select : TypeBuy::Unlock);
    };
    if (FullItems()) {
        showOwned();
    } else if (isUnlockWithLevel && !owned && stage < indexLevelUnlock) {
        // The stage needed itself is enough: with indexLevelUnlock 10, stage 9 lands here and
        // stage 10 falls to the advert branch below.
        SetSpriteActive(kOverlayStage, true);
        SetSelectPicture(2);
        if (gm::Text* t = txtLevelUnlock.Get()) t->text = LanguageTexts::Instance().getStringWithKey("stage", StateCapText::AllCap, "Stage") + " " + std::to_string(indexLevelUnlock);
    } else if (isUnlockWithLevel && !owned) {
        // Reaching the stage does not give the weapon; it still costs an advert, which is what
        // SelectIteam starts in this state.
        SetSpriteActive(kOverlayAds, true);
        SetSelectPicture(1);
    } else if (isBuyPrice && !owned) {
        SetSpriteActive(kOverlayMoney, true);
        SetSelectPicture(2);
        SetAmountPrice(amount);
    } else if (isBuyDiamond && !owned) {
        SetSpriteActive(kOverlayDiamond, true);
        SetSelectPicture(2);
        SetDiamond(amount);
    } else if (isAds && !owned) {
        SetSpriteActive(kOverlayAds, true);
        SetSelectPicture(1);
    } else {
        // Only the equipped weapon is the current gun of the reports.
        if (index == equipped) AnalyticCommonParam::Instance().selectCurrentGun = index;
        showOwned();
    }
}

// Sets the icon, the background and the item's own picture for a mode. LevelUnlock, or a scene
// without a shop, returns before mode_ is touched, so Mode() keeps its earlier answer.
void SelectWeapon::TypeMode(TypeBuy typeBuy) {
    ShopController* shop = ShopController::Instance();
    if (typeBuy == TypeBuy::LevelUnlock || !shop) return;
    mode_ = typeBuy;
    // The equipped item also puts its weapon in the preview, through the shop.
    if (typeBuy == TypeBuy::Select) ShowReviewItem();
    // Select takes icon 1 and background 1, Unlock icon 2 and background 0, Lock icon 0 and
    // background 0.
    const size_t status = typeBuy == TypeBuy::Select ? 1 : typeBuy == TypeBuy::Lock ? 0 : 2;
    SetSprite(imgIconLock, ShopController::Pick(shop->IconStatusLock, status, "IconStatusLock"));
    SetSprite(imgBgItem, ShopController::Pick(shop->backgroundItem, typeBuy == TypeBuy::Select ? 1 : 0, "backgroundItem"));
    if (gm::Image* own = GetComponent<gm::Image>()) own->sprite = ShopController::Pick(shop->buttonIcon, 1, "buttonIcon");
}

void SelectWeapon::SetSelectPicture(size_t entry) {
    ShopController* shop = ShopController::Instance();
    gm::Button* button = sellectWeapon.Get();
    if (!shop || !button) return;
    if (gm::Image* picture = button->GetComponent<gm::Image>())
        picture->sprite = ShopController::Pick(shop->iconSelectItems, entry, "iconSelectItems");
}

// The overlay number is a child position under the select button, so reordering those children in
// the scene changes which overlay is shown. A missing button or child is only logged.
void SelectWeapon::SetSpriteActive(int overlay, bool isActive) {
    gm::Button* button = sellectWeapon.Get();
    gm::Transform* child = button ? button->transform().GetChild(static_cast<size_t>(overlay)) : nullptr;
    if (child)
        child->gameObject().SetActive(isActive);
    else
        gm::Log::Warningf("SelectWeapon {}: no overlay {}", index, overlay);
}

// childCount is the position of one child, not a number of children. It is looked up under the
// item's own node, while SetSpriteActive uses the same numbers under the select button. When the
// item is not sold in this currency nothing is touched.
void SelectWeapon::SetAmount(bool isTypeBuy, int childCount, int _amount) {
    if (!isTypeBuy) return;
    gm::Transform* badge = transform().GetChild(static_cast<size_t>(childCount));
    if (!badge) {
        gm::Log::Warningf("SelectWeapon {}: no badge {}", index, childCount);
        return;
    }
    badge->gameObject().SetActive(true);
    if (gm::Text* t = badge->gameObject().GetComponentInChildren<gm::Text>(true)) t->text = std::to_string(_amount);
}

void SelectWeapon::ShowReviewItem() {
    if (ShopController* shop = ShopController::Instance()) shop->SwitchWeapons(index);
}

// Refusals return before anything is saved. The first flag set decides: an item with both
// isBuyPrice and isAds costs money and never starts an advert.
void SelectWeapon::SelectIteam() {
    if (IsOwned() || FullItems()) {
        LoadData();
        return;
    }
    const int stage = StageController::GetCurrentStage();
    if (isUnlockWithLevel) {
        if (stage < indexLevelUnlock)
            Error(kNotEnoughStage);
        else
            BuyWithAdvert();
        return;
    }
    if (isBuyPrice) {
        // A balance equal to the price is enough: 500 buys a weapon of 500 and 499 shows the
        // error. The test stands before the transaction, so a refusal opens none.
        if (Utils::GetTotalMoney() < amount) {
            Error(kNotEnoughMoney);
            return;
        }
        // The price and the weapon are saved together: a crash in between keeps the money.
        gm::PrefsTransaction purchase;
        AnalyticCommonParam::Instance().spendMoneyBuyGun = amount;
        Utils::RemoveMoney(amount);
        ReportPurchase(index);
        FIRhelper::logEvent(fmt::format("use_money_buy_weapon_{:03}", Utils::GetIndexWeapon()));
        LoadData();
        purchase.Commit();
        return;
    }
    if (isBuyDiamond) {
        if (Utils::GetDiamonds() < amount) {
            Error(kNotEnoughDiamond);
            return;
        }
        // LoadData runs before the Commit, so taking the diamonds and unlocking the weapon belong
        // to the same transaction.
        gm::PrefsTransaction purchase;
        Utils::RemoveDiamonds(amount);
        LoadData();
        purchase.Commit();
        return;
    }
    // With no flag set the weapon has no price, and Init shows it as owned, so it is equipped
    // straight away.
    if (!isAds) {
        LoadData();
        return;
    }
    BuyWithAdvert();
}

// Starts the advert and returns; the weapon is given in OnAdvert if the reward arrives.
void SelectWeapon::BuyWithAdvert() {
    AdsHelper* ads = AdsHelper::Instance();
    // The answer can come after the scene and this item are gone. The callback therefore holds a
    // Ref and checks it, where a plain this would dangle.
    gm::Ref<SelectWeapon> self(this);
    const int shown = ads ? ads->showGift([self](AD_State state) {
        if (SelectWeapon* item = self.Get()) item->OnAdvert(state);
    })
                          : -2;
    // 0 means the advert was started. Other results, including the -2 used when there is no
    // AdsHelper, open the popup that says none is available.
    if (shown == 0) return;
    if (UIController* ui = UI::Instance())
        if (gm::GameObject* popup = ui->popupNoVariableAds.Get()) popup->SetActive(true);
}

void SelectWeapon::OnAdvert(AD_State state) {
    // The advert pays out once; the scene is on its way out after that.
    if (state != AD_State::AD_REWARD_OK || IsOwned()) return;
    ReportPurchase(index);
    FIRhelper::logEvent(fmt::format("watch_ads_buy_weapon_{:03}", Utils::GetIndexWeapon()));
    LoadData();
}

void SelectWeapon::LoadData() {
    {
        // The unlock and the equipped index are committed together in a block of their own, which
        // closes before the scene load is asked for.
        gm::PrefsTransaction equip;
        Utils::UnlockWeapon(index);
        Utils::SetIndexWeapon(index);
        AnalyticCommonParam::Instance().selectCurrentGun = index;
        equip.Commit();
    }
    TypeMode(TypeBuy::Unlock);
    gm::SceneManager::LoadScene(scenes::kGame);
}

} // namespace gunman
