#include "ui/UIController.h"

#include <string>

#include "characters/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Utils.h"

GM_REGISTER_COMPONENT(UIController)

namespace {

// How long the end panel's earnings count runs.
constexpr float kMoneyCountTime = 2.5f;

void Show(const gm::Ref<gm::GameObject>& panel, bool shown, const char* name) {
    if (gm::GameObject* o = panel.Get())
        o->SetActive(shown);
    else
        gm::Log::Warningf("UIController: {} is not set", name);
}

void SetText(const gm::Ref<gm::Text>& label, std::string text) {
    if (gm::Text* t = label.Get()) t->text = std::move(text);
}

} // namespace

void UIController::Describe(gm::Fields& f) {
    ProcessingController::Describe(f);
    f.Field("totalvalue", totalvalue).Field("countStar", countStar).Field("btnx2", btnx2);
    f.Field("txt_countEnemy", txt_countEnemy).Field("txt_earnMoney", txt_earnMoney);
    f.Field("txt_Result", txt_Result).Field("txt_btnResult", txt_btnResult);
    f.Field("panelIngame", panelIngame).Field("panelWaitContinue", panelWaitContinue);
    f.Field("panelGameCompleted", panelGameCompleted);
}

gm::Routine UIController::UpdatePopup(GameStage gameStage, float timeDelay) {
    gm::WaitForSeconds wait{timeDelay};
    co_await wait;
    switch (gameStage) {
    case GameStage::GameCompleted:
        Show(panelIngame, false, "panelIngame");
        Show(panelWaitContinue, false, "panelWaitContinue");
        Show(panelGameCompleted, true, "panelGameCompleted");
        TotalShowGameCompleted();
        Utils::SetCountOnLevel(Utils::GetCountOnLevel() + 1);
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
        Utils::SetCountOnLevel(1);
        break;
    default:
        break;
    }
}

void UIController::TotalShowGameCompleted() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    const std::string total = std::to_string(totalvalue);
    if (game->gameStage == GameStage::GameCompleted) {
        SetText(txt_Result, "LEVEL COMPLETED!");
        SetText(txt_btnResult, "CONTINUE");
        SetText(txt_countEnemy, total + "/" + total);
    } else if (game->gameStage == GameStage::GameOver) {
        SetText(txt_Result, "LEVEL FAILED!");
        SetText(txt_btnResult, "REPLAY");
        SetText(txt_countEnemy, std::to_string(Utils::GetTotalEnemyDead()) + "/" + total);
    }
    PlayerController* player = Player::Instance();
    const int earned = player ? player->countEarnMoney : 0;
    if (gm::Button* x2 = btnx2.Get()) x2->gameObject()->SetActive(earned > 0);
    StartCoroutine(MoneyPlusText(kMoneyCountTime, txt_earnMoney, 0, earned));
}

gm::Routine UIController::MoneyPlusText(float s, gm::Ref<gm::Text> text, int startMoney, int money) {
    gm::WaitForSeconds wait{0.5f};
    co_await wait;
    for (float t = 0; t < s;) {
        t += gm::Time::deltaTime();
        const float shown = startMoney + (money - startMoney) * gm::math::Clamp01(t);
        SetText(text, "+" + std::to_string(static_cast<int>(shown)));
        gm::NextFrame next;
        co_await next;
    }
}
