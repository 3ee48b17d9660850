/*
 * Drives the game scene's HUD. On waking it marks the stage's levels, fills the money and end
 * panel, asks for a promotion and then wires the panel buttons. During play, callers push in the
 * mode, the enemies or cases left and the money; these go straight to the labels, while the
 * killed, case and diamond counts are also kept for the end panel. OpenPopup starts the routine
 * that waits, switches panels and refills the result texts. Settings, rating and shop share a
 * single hold on the game's time, which Update takes and releases.
 */
#include "ui/UIController.h"

#include <algorithm>
#include <string>

#include "base/IPlayer.h"
#include "engine/core/Saturate.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/GameManager.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "sdk/FIRhelper.h"
#include "sdk/ImageLoader.h"
#include "ui/LanguageTexts.h"
#include "ui/TitlePanel.h"

namespace gunman {

GM_REGISTER_COMPONENT(UIController)

namespace {

// How long the end panel's earnings count runs.
constexpr float kMoneyCountTime = 2.5f;
// The money counter's pulse.
constexpr float kMoneyPulseScale = 1.15f;
constexpr float kMoneyPulseUp = 0.25f;
constexpr float kMoneyPulseDown = 0.1f;
// The error popup: in, shown, out.
constexpr float kPopupIn = 0.15f;
constexpr float kPopupShown = 1.5f;
constexpr float kPopupOut = 0.25f;
// The level pointer bobs between these anchored heights.
constexpr float kPointerLow = 40;
constexpr float kPointerHigh = 60;
constexpr float kPointerTime = 0.5f;
// Being a float, it keeps the bar's division fractional: level 3 fills 3 / 6 = 0.5, where two
// integers would give 0.
constexpr float kLevelsOnBar = 6;

// For panels the HUD counts on: an unset one is logged by name. ShowIfSet and ShowObjectOf pass
// over an unset reference silently.
void Show(const gm::Ref<gm::GameObject>& panel, bool shown, const char* name) {
    if (gm::GameObject* o = panel.Get())
        o->SetActive(shown);
    else
        gm::Log::Warningf("UIController: {} is not set", name);
}

void ShowIfSet(const gm::Ref<gm::GameObject>& node, bool shown) {
    if (gm::GameObject* o = node.Get()) o->SetActive(shown);
}

// Switches the whole node that carries the part, so everything below that node appears and
// disappears with it.
template <class T>
void ShowObjectOf(const gm::Ref<T>& part, bool shown) {
    if (T* p = part.Get()) p->gameObject()->SetActive(shown);
}

// The HUD's captions are capitals in every language.
std::string Localised(const std::string& key, const std::string& english) {
    return LanguageTexts::Instance().getStringWithKey(key, StateCapText::AllCap, english);
}

void SetText(const gm::Ref<gm::Text>& label, std::string text) {
    if (gm::Text* t = label.Get()) t->text = std::move(text);
}

void OnClick(UIController* owner, const gm::Ref<gm::Button>& button, std::function<void()> fn) {
    if (gm::Button* b = button.Get()) b->onClick.Add(owner, std::move(fn));
}

// A null node gives null back, so lookups can be nested as in ShowPromo and only the last result
// needs a check.
gm::GameObject* Child(gm::GameObject* node, size_t index) {
    gm::Transform* child = node ? node->transform().GetChild(index) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

} // namespace

void UIController::Describe(gm::Fields& f) {
    ProcessingController::Describe(f);
    f.Field("currentValue", currentValue).Field("totalvalue", totalvalue).Field("countStar", countStar);
    f.Field("bar_Finish", bar_Finish).Field("btnSetting", btnSetting).Field("btnShop", btnShop);
    f.Field("btnRating", btnRating).Field("showPopupGameInMarket", showPopupGameInMarket).Field("btnx2", btnx2);
    f.Field("txt_NameGame", txt_NameGame).Field("txt_Stage", txt_Stage).Field("txt_countEnemyIngame", txt_countEnemyIngame);
    f.Field("txt_countEnemy", txt_countEnemy).Field("txt_Money", txt_Money).Field("txt_earnMoney", txt_earnMoney);
    f.Field("txt_earnDiamond", txt_earnDiamond);
    f.Field("txt_percentResult", txt_percentResult).Field("txt_Result", txt_Result).Field("txt_btnResult", txt_btnResult);
    // The key "barGameNomal" is spelled differently from the member it stands for; the two are
    // separate names, so renaming the member leaves the key as it is.
    f.Field("txt_NotEnoughMoney", txt_NotEnoughMoney).Field("barGameNomal", barGameNormal).Field("barGameBoss", barGameBoss);
    f.Field("barGameCollection", barGameCollection).Field("barCurrentLevel", barCurrentLevel);
    f.Field("bossHealth", bossHealth);
    f.Field("currentLevel", currentLevel).Field("slider", slider).Field("grayIcon", grayIcon);
    f.Field("panelIngame", panelIngame).Field("panelWaitContinue", panelWaitContinue);
    f.Field("panelGameCompleted", panelGameCompleted).Field("panelShop", panelShop).Field("panelRating", panelRating);
    f.Field("panelSetting", panelSetting).Field("popupNotEnoughMoney", popupNotEnoughMoney);
    f.Field("popupNoVariableAds", popupNoVariableAds);
}

void UIController::Awake() {
    Init();
    OnClick(this, btnSetting, [this] { Show(panelSetting, true, "panelSetting"); });
    // The shop takes the place of the in-game panel, while settings and rating open without hiding
    // it. Nothing in this class shows the in-game panel again.
    OnClick(this, btnShop, [this] {
        Show(panelIngame, false, "panelIngame");
        Show(panelShop, true, "panelShop");
    });
    OnClick(this, btnRating, [this] { Show(panelRating, true, "panelRating"); });
}

void UIController::Update() {
    OpenDueRating();
    // A panel that is active itself but sits under an inactive parent counts as closed.
    auto open = [](const gm::Ref<gm::GameObject>& panel) { return panel.Get() && panel.Get()->activeInHierarchy(); };
    const bool pause = open(panelSetting) || open(panelRating) || open(panelShop);
    // Only a change goes further, so each hold is matched by one release. Without this test an
    // open panel would add a hold every frame. Opening the rating while the settings are still up
    // changes nothing: the one hold stays until all three are closed.
    if (pause == pausedByPanel_) return;
    pausedByPanel_ = pause;
    if (pause) gm::Time::HoldPause();
    else gm::Time::ReleasePause();
}

// The pause belongs to gm::Time, not to this object, so a HUD destroyed with a panel open must
// give its hold back or the pause would outlive it.
void UIController::OnDestroy() {
    if (pausedByPanel_) gm::Time::ReleasePause();
    pausedByPanel_ = false;
}

void UIController::Init() {
    GamePromo();
    OnClearLevelUI();
    // Before the level has a result this leaves the result texts alone, but it hides the doubling
    // button, the diamond line and the earnings line when nothing has been earned.
    TotalShowGameCompleted();
    SetText(txt_Money, std::to_string(Utils::GetTotalMoney()));
    Utils::ResetTotalEnemyDead();
    const int rated = Utils::GetShowPopupRating();
    if (rated >= 1) ShowObjectOf(btnRating, false);
    // The count must be exactly 6, not at least 6: a scene that starts with 7 levels passed no
    // longer brings the panel up, even if it was never shown.
    ratingDue_ = StageController::GetTotalLevelPass() == kRatingAtLevelsPassed && rated == 0;
    OpenDueRating();
}

void UIController::OpenDueRating() {
    // Under the title the rating would take the keys' focus from PLAY: it waits until PLAY is pressed.
    if (!ratingDue_ || TitlePanel::UpOrDue()) return;
    // Cleared before the panel opens, because Update calls this every frame and would otherwise
    // open the panel again as soon as the player closed it.
    ratingDue_ = false;
    Show(panelRating, true, "panelRating");
    // Recorded on opening, whatever the player answers. The next Init reads the 1, hides the
    // rating button and no longer finds a rating due.
    Utils::SetShowPopupRating(1);
}

void UIController::GamePromo() {
    FIRhelper* fir = FIRhelper::Instance();
    if (!fir) return;
    const std::optional<PromoGameOb> promo = fir->getGamePromo();
    if (!promo) return;
    // The icon can arrive after the HUD is gone, so the callback holds a Ref and checks it instead
    // of capturing this. The name is copied in because promo is local to this call.
    gm::Ref<UIController> self(this);
    ImageLoader::loadImage(promo->icon, 100, 100, [self, name = promo->name](const gm::Sprite& icon) {
        if (UIController* hud = self.Get()) hud->ShowPromo(name, icon);
    });
}

void UIController::ShowPromo(const std::string& name, const gm::Sprite& icon) {
    gm::Button* button = showPopupGameInMarket.Get();
    if (!button) return;
    // The player's first move puts the promotion away; an icon that arrives later waits for the next level.
    if (GameManager* game = GameManager::InstanceIfAny(); game && game->gameStage != GameStage::Start) return;
    button->gameObject()->SetActive(true);
    // The icon's image is on the first child of the button's first child; if either is absent, the
    // promotion still shows with its name.
    if (gm::GameObject* picture = Child(Child(button->gameObject(), 0), 0))
        if (gm::Image* image = picture->GetComponent<gm::Image>()) image->sprite = icon;
    SetText(txt_NameGame, name);
    ShowObjectOf(txt_NameGame, true);
    // Every click leads to another promotion and so back to here; a handler added each time would
    // make one click report and advance several times.
    if (!promoClickWired_) {
        OnClick(this, showPopupGameInMarket, [this] { OnClickPromo(); });
        promoClickWired_ = true;
    }
}

void UIController::OnClickPromo() {
    if (FIRhelper* fir = FIRhelper::Instance()) fir->onClickPromoGame();
    // Hidden until ShowPromo brings the next one. If there is no further promotion, or its icon
    // never arrives, the button stays away.
    ShowObjectOf(showPopupGameInMarket, false);
    GamePromo();
}

void UIController::OnClearLevelUI() {
    if (Utils::GetStage() == 0) return;  // the tutorial has no stage markers
    const int level = StageController::GetCurrentLevel();
    auto marker = [this](int i) -> gm::GameObject* {
        // Levels count from 1 and markers from 0. Level 0 asks for index -1 and gets null, as does
        // a level past the end of the list.
        return i >= 0 && i < static_cast<int>(currentLevel.size()) ? currentLevel[static_cast<size_t>(i)].Get() : nullptr;
    };
    gm::GameObject* current = marker(level - 1);
    if (!current) {
        gm::Log::Warningf("UIController: no level marker for level {}", level);
    } else if (gm::Transform* parent = current->transform().parent()) {
        // The pointer is the third child of the marker's parent.
        if (gm::GameObject* pointer = Child(&parent->gameObject(), 2)) {
            pointer->SetActive(true);
            if (auto* rect = pointer->GetComponent<gm::RectTransform>()) {
                // The tween starts from the height set here, so the endless yoyo runs 40 to 60 and
                // back, half a second each way.
                rect->anchoredPosition = gm::Vec2(0, kPointerLow);
                gm::Tweens::DOAnchorPosY(*rect, kPointerHigh, kPointerTime).SetLoops(-1, gm::LoopType::Yoyo);
            }
        }
    }
    // Every level of the stage has its marker: those played in colour, those to come in grey.
    for (int i = 0; i < static_cast<int>(currentLevel.size()); ++i)
        if (gm::GameObject* m = marker(i)) {
            m->SetActive(true);
            // With level 3, indices 0 to 2 keep their colour and index 3 onwards turns grey; the
            // current level counts as played.
            if (i >= level)
                if (auto* image = m->GetComponent<gm::Image>()) image->sprite = grayIcon;
        }
    if (gm::Image* fill = slider.Get()) fill->SetFillAmount(level / kLevelsOnBar);
    if (current) current->SetActive(true);
    // On stages 5, 10 and so on the saved marker goes back to 0 and the stage number rises by one.
    // This changes saved values, so it comes after the markers and the bar have been drawn from
    // the level read above. Stage 0 would pass this test too, but has already returned at the top.
    if (Utils::GetStage() % 5 == 0) {
        Utils::SetLevelMarker(0);
        Utils::AddToStageNumber(1);
    }
}

// Each mode turns on one of the three bars and turns off the other two, so modes can follow each
// other in any order. The level bar is set for Normal and Tutorial only; the other two modes leave
// it as it was.
void UIController::UpdateUIGameMode(GameMode gameMode) {
    switch (gameMode) {
    case GameMode::Normal:
        ShowIfSet(barGameNormal, true);
        ShowIfSet(barGameBoss, false);
        ShowIfSet(barGameCollection, false);
        SetText(txt_Stage, Localised("stage", "Stage") + " " + std::to_string(StageController::GetCurrentStage()));
        ShowIfSet(barCurrentLevel, true);
        break;
    case GameMode::Tutorial:
        ShowIfSet(barGameNormal, true);
        ShowIfSet(barGameBoss, false);
        ShowIfSet(barGameCollection, false);
        SetText(txt_Stage, Localised("tutorial", "Tutorial"));
        ShowIfSet(barCurrentLevel, false);
        break;
    case GameMode::Collection:
        ShowIfSet(barGameNormal, false);
        ShowIfSet(barGameBoss, false);
        ShowIfSet(barGameCollection, true);
        SetText(txt_Stage, Localised("collection", "Collection"));
        // SetCasesLeft does not touch the stars, so the full three are given here and stand unless
        // SetBarFinish is called afterwards.
        countStar = 3;
        ShowObjectOf(txt_percentResult, false);
        ShowObjectOf(bar_Finish, false);
        break;
    case GameMode::Boss:
        ShowIfSet(barGameNormal, false);
        ShowIfSet(barGameBoss, true);
        ShowIfSet(barGameCollection, false);
        SetText(txt_Stage, Localised("boss", "Boss"));
        break;
    }
}

gm::Routine UIController::UpdatePopup(GameStage gameStage, float timeDelay) {
    gm::WaitForSeconds wait{timeDelay};
    co_await wait;
    switch (gameStage) {
    case GameStage::GameCompleted:
        Show(panelIngame, false, "panelIngame");
        Show(panelWaitContinue, false, "panelWaitContinue");
        Show(panelGameCompleted, true, "panelGameCompleted");
        // Reads the game manager's stage, not this routine's gameStage, so it comes after the wait
        // and its texts follow whatever stage the game is in by then.
        TotalShowGameCompleted();
        Utils::SetLevelMarker(gm::SaturatedAdd(Utils::GetLevelMarker(), 1));
        break;
    case GameStage::WaitContinue:
        Show(panelIngame, false, "panelIngame");
        Show(panelWaitContinue, true, "panelWaitContinue");
        Show(panelGameCompleted, false, "panelGameCompleted");
        break;
    case GameStage::GameOver:
        Show(panelIngame, false, "panelIngame");
        Show(panelWaitContinue, false, "panelWaitContinue");
        Show(panelGameCompleted, true, "panelGameCompleted");
        TotalShowGameCompleted();
        // A failure puts the saved marker back to 1 however far it had come; a win moves it on by
        // one, stopping at the largest int instead of wrapping.
        Utils::SetLevelMarker(1);
        break;
    default:
        break;
    }
}

void UIController::TotalShowGameCompleted() {
    GameManager* game = GameManager::Instance();
    // With no game manager this is false, and so is the failure test below: the result texts then
    // keep what they had.
    const bool won = game && game->gameStage == GameStage::GameCompleted;
    if (won) {
        SetText(txt_Result, Localised("level_completed", "Level completed!"));
        SetText(txt_btnResult, Localised("continue", "Continue"));
    } else if (game && game->gameStage == GameStage::GameOver) {
        SetText(txt_Result, Localised("level_failed", "Level failed!"));
        SetText(txt_btnResult, Localised("replay", "Replay"));
    }
    if (won || (game && game->gameStage == GameStage::GameOver)) SetText(txt_countEnemy, ResultLine(won));
    // Not the singleton: at the HUD's start the player may not be live yet, which is no fault.
    IPlayer* player = IPlayer::Find();
    const int earned = player ? player->EarnedMoney() : 0;
    // The doubling button is the end panel's own: its star sequence brings it in once the stars are
    // in. Here it only goes away when there is nothing to double.
    if (earned <= 0) ShowObjectOf(btnx2, false);
    // Judged apart from the money, so a level that paid diamonds and no money still shows this
    // line.
    ShowObjectOf(txt_earnDiamond, earnedDiamonds_ > 0);
    CountEarnings(kMoneyCountTime, 0, earned);
}

// Negative amounts count as 0. Only the text is written here; TotalShowGameCompleted decides
// whether it is seen, so diamonds added after that call stay hidden until it runs again.
void UIController::AddEarnedDiamonds(int diamonds) {
    earnedDiamonds_ = gm::SaturatedAdd(earnedDiamonds_, std::max(diamonds, 0));
    SetText(txt_earnDiamond, "+" + std::to_string(earnedDiamonds_));
}

void UIController::CountEarnings(float s, int startMoney, int money) {
    // One count at a time: a doubling paid while the first count runs must not be overwritten by it.
    if (earningsCount_) StopCoroutine(earningsCount_);
    // The handle is dropped even when no new count follows, so a later call does not try to stop
    // one that has already been stopped.
    earningsCount_ = {};
    // A level that earned nothing shows no "+0".
    ShowObjectOf(txt_earnMoney, money > 0);
    if (money > 0) earningsCount_ = StartCoroutine(MoneyPlusText(s, txt_earnMoney, startMoney, money));
}

std::string UIController::ResultLine(bool won) const {
    // A collection map has no enemies: its line counts the money cases opened.
    if (casesTotal_ > 0)
        return Localised("cases", "Cases") + " " + std::to_string(casesTotal_ - casesLeft_) + "/" + std::to_string(casesTotal_);
    // A win is shown as the full total, such as 10/10, even if some listed enemies were still
    // alive; a failure shows the last count from SetBarFinish, such as 6/10.
    const int killed = won ? totalvalue : listedKilled_;
    return Localised("enemies", "Enemies") + " " + std::to_string(killed) + "/" + std::to_string(totalvalue);
}

int UIController::StarsFor(int killed, int total) {
    if (total <= 0) return 3;
    // Integer division drops the fraction: 31 of 101 is 30.69 %, counts as 30 and gives one star,
    // while 5 of 7 counts as 71 and gives three. No kills at all still gives one.
    const int percent = killed * 100 / total;
    if (percent <= 30) return 1;
    if (percent <= 70) return 2;
    return 3;
}

void UIController::SetBarFinish(int alive, int total) {
    // The counter, the bar and the stars follow the map's listed enemies: kills by traps count, kills
    // of spawned enemies do not (the saved kill count holds those too, and can pass the total).
    const int killed = std::clamp(total - alive, 0, std::max(total, 0));
    listedKilled_ = killed;
    ShowRemaining(alive);
    // A map with no listed enemies shows a full bar, in line with its three stars, and the
    // division by zero is avoided.
    if (gm::Slider* bar = bar_Finish.Get()) bar->SetNormalizedValue(total > 0 ? static_cast<float>(killed) / total : 1.0f);
    countStar = StarsFor(killed, total);
}

void UIController::SetCasesLeft(int left, int total) {
    casesLeft_ = std::max(left, 0);
    // A total above 0 is also what makes ResultLine report cases instead of enemies.
    casesTotal_ = std::max(total, 0);
    ShowRemaining(casesLeft_);
}

void UIController::ShowRemaining(int remaining) {
    // "Go to the lift" shows only when nothing is left.
    SetText(txt_countEnemyIngame, std::to_string(std::max(remaining, 0)));
    if (gm::Text* counter = txt_countEnemyIngame.Get()) {
        counter->gameObject()->SetActive(remaining > 0);
        // The message is looked up through the parent because it is the counter's sibling (third
        // child), and so can show while the counter's node is off.
        if (gm::Transform* parent = counter->transform().parent())
            if (gm::GameObject* done = Child(&parent->gameObject(), 2)) done->SetActive(remaining <= 0);
    }
}

void UIController::UpdateMoney() {
    SetText(txt_Money, std::to_string(Utils::GetTotalMoney()));
    gm::Text* label = txt_Money.Get();
    if (!label) return;
    gm::Transform& node = label->transform();
    // Money can arrive in the middle of a pulse. The running tween is stopped and the scale put
    // back to 1, so that two tweens do not pull at the node and the new pulse starts from normal
    // size.
    gm::Tweens::KillTweens(node);
    node.SetLocalScale(gm::Vec3(1));
    gm::Ref<gm::Text> ref(label);
    gm::Tweens::DOScale(node, kMoneyPulseScale, kMoneyPulseUp).OnComplete([ref] {
        if (gm::Text* t = ref.Get()) gm::Tweens::DOScale(t->transform(), 1.0f, kMoneyPulseDown);
    });
}

gm::Routine UIController::MoneyPlusText(float s, gm::Ref<gm::Text> text, int startMoney, int money) {
    gm::WaitForSeconds wait{0.5f};
    co_await wait;
    for (float t = 0; t < s;) {
        t += gm::Time::deltaTime();
        // The figure depends on t alone and reaches money after one second; s only sets when the
        // loop ends. With s = 2.5 the final figure stands for the last 1.5 seconds, but with s =
        // 0.5 a count from 0 to 100 would stop near 50.
        const float shown = startMoney + (money - startMoney) * gm::math::Clamp01(t);
        SetText(text, "+" + std::to_string(static_cast<int>(shown)));
        gm::NextFrame next;
        co_await next;
    }
}

void UIController::PopupError(const std::string& textError) {
    SetText(txt_NotEnoughMoney, textError);
    gm::GameObject* popup = popupNotEnoughMoney.Get();
    if (!popup) {
        gm::Log::Warning("UIController: popupNotEnoughMoney is not set");
        return;
    }
    popup->SetActive(true);
    gm::Transform& node = popup->transform();
    // A new error while an old one is up cancels the old one's pending shrink, which would
    // otherwise cut the new text short. The popup grows from whatever scale it has now and gets
    // its full 1.5 seconds again.
    gm::Tweens::KillTweens(node);
    gm::Ref<gm::GameObject> ref(popup);
    // On unscaled time: the shop, where the errors come from, holds the game's time.
    gm::Tweens::DOScale(node, 1.0f, kPopupIn).SetUpdate(true).OnComplete([ref] {
        gm::GameObject* p = ref.Get();
        if (!p) return;
        // Shrunk away, the popup is put away too: at scale 0 it would still be there, and catch taps.
        gm::Tweens::DOScale(p->transform(), 0.0f, kPopupOut).SetDelay(kPopupShown).SetUpdate(true).OnComplete([ref] {
            if (gm::GameObject* gone = ref.Get()) gone->SetActive(false);
        });
    });
}

void UIController::ShowBossHealth(bool shown, float fill) {
    gm::Image* strip = bossHealth.Get();
    if (!strip) return;
    // The fill is written whether the strip is being shown or hidden; the parent is switched, so
    // the strip's surroundings go with it.
    strip->SetFillAmount(fill);
    if (gm::Transform* parent = strip->transform().parent()) parent->gameObject().SetActive(shown);
}

} // namespace gunman
