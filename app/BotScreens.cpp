// The bot's screens: the continue offer, the win screen and its doubled reward, stray panels (the
// update prompt, the title and the pause among them), adverts
// waited out, and the weapon shop before a level.
#include "app/Bot.h"

#include <vector>

#include "base/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdPresenter.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "ui/ButtonController.h"
#include "ui/GameCompleted.h"
#include "ui/GameWaitContinue.h"
#include "ui/PausePanel.h"
#include "ui/RatingPanel.h"
#include "ui/SelectWeapon.h"
#include "ui/SettingController.h"
#include "ui/ShopController.h"
#include "ui/TitlePanel.h"
#include "ui/UIController.h"
#include "ui/UpdatePrompt.h"

namespace gunman {

void Bot::UseScreens(gm::Scene& scene, GameManager& game) {
    auto* ui = scene.FindObjectOfType<UIController>();
    if (!ui) return;
    const double now = gm::Time::timeAsDouble();
    if (gm::Time::unscaledTime() - finger_.lastTap() < 1.0) return;

    gm::GameObject* wait = ui->panelWaitContinue.Get();
    if (wait && wait->activeInHierarchy()) {
        if (waitPanelSince_ < 0) waitPanelSince_ = now;
        auto* offer = wait->GetComponent<GameWaitContinue>();
        if (!offer) return;
        gm::Button* yes = offer->btnContinue.Get();
        gm::Button* no = offer->btnNoThanks.Get();
        // Ask for the continue once; with no advert coming, decline instead of waiting it out.
        if (!triedContinue_ && now - waitPanelSince_ > 0.8 && yes && yes->isActiveAndEnabled()) {
            triedContinue_ = true;
            finger_.Tap(scene, *yes);
        } else if (triedContinue_ && !offer->isShowAds && now - waitPanelSince_ > 2.5 && no && no->isActiveAndEnabled()) {
            finger_.Tap(scene, *no);
        }
        return;
    }
    waitPanelSince_ = -1;

    gm::GameObject* end = ui->panelGameCompleted.Get();
    if (end && end->activeInHierarchy())
        if (auto* panel = end->GetComponent<GameCompleted>()) {
            if (TakeDoubledReward(scene, *panel)) return;
            if (gm::Button* next = panel->btnContinue.Get(); next && next->isActiveAndEnabled()) finger_.Tap(scene, *next);
        }
}

bool Bot::CloseStrayPanel(gm::Scene& scene) {
    auto* ui = scene.FindObjectOfType<UIController>();
    if (!ui) return false;
    // The rating panel's back button acts on press; the settings panel closes on its button.
    gm::GameObject* rating = ui->panelRating.Get();
    gm::GameObject* setting = ui->panelSetting.Get();
    auto* ratingPanel = rating ? rating->GetComponent<RatingPanel>() : nullptr;
    auto* settingPanel = setting ? setting->GetComponent<SettingController>() : nullptr;
    ButtonController* back = ratingPanel ? ratingPanel->btnBack.Get() : nullptr;
    gm::Button* closeSetting = settingPanel ? settingPanel->btnClosePopup.Get() : nullptr;
    // An update the player may put off is put off. A required one ends the game for the bot as for
    // a player; game time stands still under it, so the stall check would never see it.
    auto* update = scene.FindObjectOfType<UpdatePrompt>();
    gm::GameObject* updateCard = update ? update->panel.Get() : nullptr;
    gm::Button* later = update ? update->btnLater.Get() : nullptr;
    if (update && update->isShowing() && !(later && later->gameObject()->activeSelf())) {
        gm::Log::Warning("A required update covers the game and the bot cannot play on; the attempt is recorded as "
                         "stuck and the run ends");
        watch_.CheckStall(-1);
        return true;
    }
    // The title is passed by PLAY, a pause (the window lost its focus) by RESUME.
    auto* title = scene.FindObjectOfType<TitlePanel>();
    auto* pause = scene.FindObjectOfType<PausePanel>();
    gm::GameObject* titleCard = title ? title->panel.Get() : nullptr;
    gm::GameObject* pauseCard = pause ? pause->panel.Get() : nullptr;
    gm::Button* play = title ? title->btnPlay.Get() : nullptr;
    gm::Button* resume = pause ? pause->btnResume.Get() : nullptr;
    // Topmost first: the title and the pause cover the rating prompt that opens a stage's first level,
    // whose back button a tap cannot reach under them.
    for (auto [panel, close] : {std::pair<gm::GameObject*, gm::Component*>{titleCard, play},
                                std::pair<gm::GameObject*, gm::Component*>{pauseCard, resume},
                                std::pair<gm::GameObject*, gm::Component*>{rating, back},
                                std::pair<gm::GameObject*, gm::Component*>{setting, closeSetting},
                                std::pair<gm::GameObject*, gm::Component*>{updateCard, later}}) {
        if (!panel || !panel->activeInHierarchy()) continue;
        finger_.Release(scene);
        // The game's time stands still under the panel: wait on the wall clock between taps.
        const double now = gm::Time::unscaledTime();
        if (close && close->isActiveAndEnabled() && now - lastPanelTap_ > 0.3) {
            lastPanelTap_ = now;
            if (auto* button = dynamic_cast<gm::Button*>(close)) {
                finger_.Tap(scene, *button);
            } else if (auto* rect = close->GetComponent<gm::RectTransform>()) {
                finger_.TapAt(scene, rect->ScreenRect().center());
            }
        }
        return true;
    }
    return false;
}

bool Bot::WaitOutAdvert(gm::Scene& scene) {
    gm::AdPresenter* presenter = gm::AdPresenter::Instance();
    if (!presenter || !presenter->screenUp()) return false;
    // The advert covers the screen and the game stands still under it; the finger comes off the
    // stick and looks for it again afterwards.
    finger_.Release(scene);
    finger_.LoseStick();
    // With no scripted viewer to close it, the bot watches it to the end and closes it, as a person does.
    const gm::SimulatedAdNetwork* network = gm::SimulatedAdNetwork::Installed();
    gm::Button* close = presenter->closeButton();
    const double now = gm::Time::unscaledTime();
    if (network && !network->viewerAuto() && close && close->isActiveAndEnabled() && now - lastPanelTap_ > 0.3) {
        lastPanelTap_ = now;
        finger_.Tap(scene, *close);
    }
    return true;
}

bool Bot::TakeDoubledReward(gm::Scene& scene, GameCompleted& panel) {
    if (panel.isWatchAdsBonus) {
        if (!doubledNoted_) watch_.run().NoteDoubled();
        doubledNoted_ = true;
        return false;
    }
    gm::Button* bonus = panel.btnBonusMoney.Get();
    if (!bonus || !bonus->isActiveAndEnabled()) return false;
    const double now = gm::Time::timeAsDouble();
    if (!bonusSeen_) {
        // Every second win that offers the doubled reward takes it.
        bonusSeen_ = true;
        bonusTake_ = ++bonusOffers_ % 2 == 0;
    }
    if (!bonusTake_) return false;
    if (bonusTappedAt_ < 0) {
        bonusTappedAt_ = now;
        finger_.Tap(scene, *bonus);
        return true;
    }
    // No advert came (the no-advert popup): go on without it.
    return now - bonusTappedAt_ < 2.0;
}

// ---- the shop ----

namespace {

// The price of a weapon that money buys, 0 for the others.
int MoneyPrice(const SelectWeapon& item) { return item.isBuyPrice ? item.amount : 0; }

} // namespace

bool Bot::Shop(gm::Scene& scene) {
    if (shopDone_) return false;
    auto* ui = scene.FindObjectOfType<UIController>();
    gm::GameObject* panel = ui ? ui->panelShop.Get() : nullptr;
    gm::Button* open = ui ? ui->btnShop.Get() : nullptr;
    if (!panel || !open) {
        shopDone_ = true;
        return false;
    }
    // The open shop holds the game's time: taps here are timed on the unscaled clock.
    if (gm::Time::unscaledTime() - finger_.lastTap() < 0.3) return true;
    std::vector<SelectWeapon*> items;
    panel->GetComponentsInChildren<SelectWeapon>(items, true);
    if (shopPick_ < 0) {
        const int money = Utils::GetTotalMoney();
        int carried = 0;
        for (SelectWeapon* item : items)
            if (item->index == Utils::GetIndexWeapon()) carried = MoneyPrice(*item);
        SelectWeapon* best = nullptr;
        for (SelectWeapon* item : items)
            if (item->isBuyPrice && !item->IsOwned() && item->amount <= money && item->amount > carried &&
                (!best || item->amount > best->amount))
                best = item;
        if (skill_.buysWithDiamonds) {
            // The diamond weapon is the prize a person saves the diamonds for: bought once they pay for it.
            for (SelectWeapon* item : items)
                if (item->isBuyDiamond && !item->IsOwned() && item->amount <= Utils::GetDiamonds()) best = item;
            // Carrying something weaker than the dearest money weapon owned, it goes back to that one
            // (choosing an owned weapon costs nothing). The ring gun is the prize, not the better gun:
            // the player who buys it keeps the Laze in hand.
            if (!best)
                for (SelectWeapon* item : items)
                    if (item->isBuyPrice && item->IsOwned() && item->amount > carried && (!best || item->amount > best->amount))
                        best = item;
        }
        if (!best || !open->isActiveAndEnabled()) {
            shopDone_ = true;
            return false;
        }
        shopPick_ = best->index;
        finger_.Tap(scene, *open);
        return true;
    }
    if (!panel->activeInHierarchy()) return true;  // the tap is on its way
    for (SelectWeapon* item : items)
        if (item->index == shopPick_ && item->sellectWeapon && item->started()) {
            const bool owned = item->IsOwned();
            if (owned)
                gm::Log::Infof("Bot: takes weapon {} again", item->index);
            else
                gm::Log::Infof("Bot: buys weapon {} for {}{}", item->index, item->amount, item->isBuyDiamond ? " diamonds" : "");
            watch_.run().NoteShopping(owned || item->isBuyDiamond ? 0 : item->amount);
            finger_.Tap(scene, *item->sellectWeapon);
            shopDone_ = true;
            return true;
        }
    return true;
}

} // namespace gunman
