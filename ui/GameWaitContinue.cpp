/*
 * Starts the countdown and draws the stage's progress whenever the panel is enabled. The offer
 * ends through the countdown, the decline button or the advert's result: the first two and a
 * failed advert lead to GameManager::CheckAdsShowPopup, a reward to GameContinue. isShowAds goes
 * up once an advert has been accepted and keeps the countdown from deciding in its place.
 */
#include "ui/GameWaitContinue.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/GameManager.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "sdk/AdsHelper.h"
#include "sdk/FIRhelper.h"
#include "ui/UI.h"

namespace gunman {

GM_REGISTER_COMPONENT(GameWaitContinue)

namespace {

void LoadNextGift() {
    if (AdsHelper* ads = AdsHelper::Instance()) ads->loadGift4ThisTurn(nullptr);
}

// Child `index` of a node, or null (logged) when the layout has no such child.
gm::GameObject* ChildAt(gm::GameObject* node, int index) {
    // The sign is checked before the cast to size_t, which would turn -1 into a huge index.
    gm::Transform* child = node && index >= 0 ? node->transform().GetChild(static_cast<size_t>(index)) : nullptr;
    if (!child) gm::Log::Warningf("GameWaitContinue: the progress markers have no child {}", index);
    return child ? &child->gameObject() : nullptr;
}

gm::GameObject* FirstChild(gm::GameObject* node) {
    gm::Transform* child = node ? node->transform().GetChild(0) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

} // namespace

void GameWaitContinue::Describe(gm::Fields& f) {
    // The key btnNoThask differs from the member's name. It is the key that stands for the field
    // in the content, so the two cannot be renamed as one.
    f.Field("btnContinue", btnContinue).Field("btnNoThask", btnNoThanks).Field("txtTimeCountDown", txtTimeCountDown);
    f.Field("bgContent", bgContent).Field("slider", slider).Field("grayIcon", grayIcon).Field("isShowAds", isShowAds);
}

void GameWaitContinue::Start() {
    if (gm::Button* b = btnContinue.Get()) b->onClick.Add(this, [this] { ClickContinue(); });
    if (gm::Button* b = btnNoThanks.Get()) b->onClick.Add(this, [this] { ClickNo(); });
}

void GameWaitContinue::OnEnable() {
    StartCoroutine(CountDownTime());
    gm::Log::Info("Levelllll: " + std::to_string(StageController::GetCurrentLevel()));
    SetUpBullet();
}

gm::Routine GameWaitContinue::CountDownTime() {
    if (gm::Text* t = txtTimeCountDown.Get()) t->text = "5";
    // The text changes after each one-second wait: 4 at 1 s, 3 at 2 s and 0 at 5 s. The loop has
    // no condition because it leaves through co_return once i reaches 0.
    for (int i = 4;; --i) {
        gm::WaitForSeconds tick{1};
        co_await tick;
        if (gm::Text* t = txtTimeCountDown.Get()) t->text = std::to_string(i);
        if (i > 0) continue;
        // With an advert on its way, its result decides.
        if (!isShowAds)
            if (GameManager* game = GameManager::Instance()) game->CheckAdsShowPopup(false);
        co_return;
    }
}

void GameWaitContinue::SetUpBullet() {
    gm::GameObject* content = bgContent.Get();
    if (!content) {
        gm::Log::Warning("GameWaitContinue: bgContent is not set");
        return;
    }
    const int level = StageController::GetCurrentLevel();
    // The level serves directly as the child index, so level 3 takes the fourth child.
    gm::GameObject* current = ChildAt(content, level);
    // Within a marker the children have fixed places: index 2 is the pointer that bobs, index 0
    // the picture shown or greyed below. Reordering them in the layout breaks this method.
    if (gm::Transform* pointer = current ? current->transform().GetChild(2) : nullptr) {
        pointer->gameObject().SetActive(true);
        if (auto* rect = pointer->gameObject().GetComponent<gm::RectTransform>()) {
            // The panel can be enabled more than once, and an older endless tween would go on
            // moving the same rect beside the new one.
            pointerTween_.Kill();
            rect->anchoredPosition = gm::Vec2(0, 40);
            pointerTween_ = gm::Tweens::DOAnchorPosY(*rect, 60, 0.5f).SetLoops(-1, gm::LoopType::Yoyo);
        }
    }
    // Every level of the stage has its marker, as on the HUD: those to come in grey.
    for (int position = 1; position < static_cast<int>(content->transform().childCount()); ++position)
        if (gm::GameObject* marker = FirstChild(ChildAt(content, position))) {
            marker->SetActive(true);
            // At level 2, positions 1 and 2 keep their sprite and those from 3 on turn grey.
            if (position > level)
                if (auto* image = marker->GetComponent<gm::Image>()) image->sprite = grayIcon;
        }
    // Level 3 fills half the bar and level 6 all of it; the float divisor avoids an integer
    // division.
    if (gm::Image* fill = slider.Get()) fill->SetFillAmount(level / 6.0f);
    // Matters at level 0, whose marker the loop above passes over by starting at 1.
    if (gm::GameObject* marker = FirstChild(current)) marker->SetActive(true);
    if (Utils::GetStage() % 5 == 0) {
        Utils::SetLevelMarker(0);
        Utils::AddToStageNumber(1);
    }
}

void GameWaitContinue::ClickNo() {
    gameObject()->SetActive(false);
    FIRhelper::logEvent("click_btn_no_continue");
    if (GameManager* game = GameManager::Instance()) game->CheckAdsShowPopup(false);
}

void GameWaitContinue::ClickContinue() {
    AdsHelper* ads = AdsHelper::Instance();
    // Lets the callback find out whether the panel still exists when the advert reports.
    gm::Ref<GameWaitContinue> self(this);
    const int shown = ads ? ads->showGift([self](AD_State state) {
        if (GameWaitContinue* panel = self.Get()) panel->OnContinueAdvert(state);
    })
                          : -2;
    if (shown != 0) {
        // With the flag down, the running countdown still closes the offer by itself when it
        // reaches 0.
        isShowAds = false;
        LoadNextGift();
        if (UIController* ui = UI::Instance())
        if (gm::GameObject* popup = ui->popupNoVariableAds.Get()) popup->SetActive(true);
        FIRhelper::logEvent("wait_continue_no_ads");
        return;
    }
    // From here on the end of the countdown does nothing, and OnContinueAdvert decides.
    isShowAds = true;
}

// States other than the two tested below only request the next gift and leave the panel as it is.
void GameWaitContinue::OnContinueAdvert(AD_State state) {
    LoadNextGift();
    if (state == AD_State::AD_REWARD_FAIL) {
        // A failed advert takes the same way out as a decline: the panel hides and the game is
        // told.
        ClickNo();
    } else if (state == AD_State::AD_REWARD_OK) {
        if (GameManager* game = GameManager::Instance()) game->GameContinue();
    }
}

} // namespace gunman
