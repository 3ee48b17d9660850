/*
 * Runs the level-end panel as one coroutine: a pause, the stars on staggered coroutines of their
 * own, the bonus offer if money was earned, and the continue button last. The bonus is paid from
 * the advert's callback, which sets isWatchAdsBonus; ClickContinue reads that flag to skip the
 * interstitial. Both ways on from the panel end in a load of the game scene.
 */
#include "ui/GameCompleted.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/IPlayer.h"
#include "base/SceneNames.h"
#include "base/SoundIndex.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/AudioManager.h"
#include "net/LogEventApi.h"
#include "sdk/AdsHelper.h"
#include "sdk/FIRhelper.h"
#include "ui/UI.h"

namespace gunman {

GM_REGISTER_COMPONENT(GameCompleted)

namespace {

void ShowButton(const gm::Ref<gm::Button>& button, bool shown) {
    if (gm::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

void PlaySound(int index) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(index);
}

} // namespace

void GameCompleted::Describe(gm::Fields& f) {
    f.Field("btnContinue", btnContinue).Field("btnBonusMoney", btnBonusMoney).Field("stars", stars);
    f.Field("isWatchAdsBonus", isWatchAdsBonus);
}

void GameCompleted::Start() {
    if (gm::Button* b = btnContinue.Get()) b->onClick.Add(this, [this] { ClickContinue(); });
    if (gm::Button* b = btnBonusMoney.Get()) b->onClick.Add(this, [this] { BonusMoney(); });
}

void GameCompleted::OnEnable() {
    // Once per scene: shown again, the panel keeps the stars it already has.
    if (!cor_showFx) cor_showFx = StartCoroutine(PlayStarEffect());
}

int GameCompleted::EarnedMoney() {
    IPlayer* player = IPlayer::Find();
    return player ? player->EarnedMoney() : 0;
}

gm::Routine GameCompleted::PlayStarEffect() {
    gm::WaitForSeconds intro{0.5f};
    co_await intro;
    UIController* ui = UI::Instance();
    // Limited by the star objects present: a count of 5 with three objects shows three, and
    // without a UI none appear.
    const int count = std::min(ui ? ui->countStar : 0, static_cast<int>(stars.size()));
    // Star i waits i times 0.32 s, so three stars come in at 0, 0.32 and 0.64 s. They run beside
    // this routine, whose own 0.5 s wait ends before the third.
    for (int i = 0; i < count; ++i) StartCoroutine(DelayEnable(stars[static_cast<size_t>(i)], 0.32f * i));
    gm::WaitForSeconds starsIn{0.5f};
    co_await starsIn;
    // With nothing earned there is nothing to double, so the continue button comes up without the
    // offer and its wait.
    if (EarnedMoney() <= 0) {
        ShowContinue();
        co_return;
    }
    PlaySound(SoundIndex::Reward);
    if (gm::Button* bonus = btnBonusMoney.Get()) {
        bonus->gameObject()->SetActive(true);
        gm::Tweens::DOScale(bonus->transform(), 1.1f, 1)
            .SetDelay(0.9f)
            .SetEase(gm::Ease::Linear)
            .SetLoops(-1, gm::LoopType::Yoyo);
    }
    // The offer stands alone for 2.5 s before the continue button joins it.
    gm::WaitForSeconds offer{2.5f};
    co_await offer;
    ShowContinue();
}

void GameCompleted::ShowContinue() {
    ShowButton(btnContinue, true);
    // Said in the log for whoever plays without looking: the tests that play with the keys or a pad.
    gm::Log::Info("End panel: the continue button is up");
}

// The reference is taken by value so that it lives in the coroutine's frame; a C++ reference to
// the caller's object could dangle across the wait.
gm::Routine GameCompleted::DelayEnable(gm::Ref<gm::GameObject> go, float delayTime) {
    if (delayTime > 0) {
        gm::WaitForSeconds wait{delayTime};
        co_await wait;
    }
    if (gm::GameObject* o = go.Get()) o->SetActive(true);
}

void GameCompleted::ResetStars() {
    for (auto& star : stars)
        if (gm::GameObject* o = star.Get()) o->SetActive(false);
}

void GameCompleted::BonusMoney() {
    AdsHelper* ads = AdsHelper::Instance();
    // The callback holds a Ref instead of this, as the panel may be gone by the time the advert
    // reports.
    gm::Ref<GameCompleted> self(this);
    const int shown = ads ? ads->showGift([self](AD_State state) {
        if (GameCompleted* panel = self.Get()) panel->OnBonusAdvert(state);
    })
                          : -2;
    // Only 0 means the advert was taken up. Any other result, including the -2 used when there is
    // no AdsHelper, opens the popup instead.
    if (shown == 0) return;
    if (UIController* ui = UI::Instance())
        if (gm::GameObject* popup = ui->popupNoVariableAds.Get()) popup->SetActive(true);
}

void GameCompleted::OnBonusAdvert(AD_State state) {
    // The flag makes the payment happen once, even if the reward is reported again.
    if (state != AD_State::AD_REWARD_OK || isWatchAdsBonus) return;
    isWatchAdsBonus = true;
    PlaySound(SoundIndex::Reward);
    FIRhelper::logEvent("click_x2_money");
    // The bonus is the same sum once more: with 120 earned, 120 is added here, and CountEarnings
    // gets 120 and 240.
    const int earned = EarnedMoney();
    Utils::AddMoney(earned);
    UIController* ui = UI::Instance();
    if (ui) ui->UpdateMoney();
    if (auto api = LogEventApi::Instance()) api->logWatchAdsX2Money();
    if (ui) ui->CountEarnings(1.0f, earned, earned * 2);
    ShowButton(btnBonusMoney, false);
    if (gm::Button* next = btnContinue.Get())
        gm::Tweens::DOScale(next->transform(), 1.1f, 2)
            .SetDelay(0.9f)
            .SetEase(gm::Ease::OutElastic)
            .SetLoops(-1, gm::LoopType::Restart);
}

void GameCompleted::ClickContinue() {
    Utils::ResetTotalEnemyDead();
    if (!isWatchAdsBonus) {
        AdsHelper* ads = AdsHelper::Instance();
        // The next level loads once: when the advert opens (the game then waits under it), or when
        // it could not show after all.
        auto loaded = std::make_shared<bool>(false);
        // When showFull accepts, the load is left to the callback. One advert can report several
        // accepted states, such as AD_SHOW and then AD_CLOSE; the shared flag, common to all
        // copies of the callback, lets only the first one load. The callback does not touch the
        // panel.
        if (ads && ads->showFull(false, StageController::GetTotalLevelPass(), true, [loaded](AD_State state) {
                if (*loaded || !OnInterstitial(state)) return;
                *loaded = true;
                gm::SceneManager::LoadScene(scenes::kGame);
            }))
            return;
    }
    // Reached when the bonus advert was watched, when there is no AdsHelper, or when showFull
    // returned false.
    gm::SceneManager::LoadScene(scenes::kGame);
}

bool GameCompleted::OnInterstitial(AD_State state) {
    return state == AD_State::AD_SHOW || state == AD_State::AD_CLOSE || state == AD_State::AD_SHOW_FAIL;
}

} // namespace gunman
