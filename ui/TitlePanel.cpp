/*
 * Shows the title over the level and holds the game until Play. While the shop or settings opened
 * from it are up, the panel is hidden but away_ keeps the title counted as open; Update sees them
 * close and shows it again. showOnNextLoad outlives the scene: OnDestroy sets it when the title
 * was still open, and the next Awake uses it up.
 */
#include "ui/TitlePanel.h"

#include <functional>
#include <string>

#include "base/StageController.h"
#include "base/Utils.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/MenuController.h"
#include "ui/LocalisedText.h"

namespace gunman {

GM_REGISTER_COMPONENT(TitlePanel)

void TitlePanel::Describe(gm::Fields& f) {
    f.Field("panel", panel).Field("panelIngame", panelIngame).Field("panelShop", panelShop).Field("panelSetting", panelSetting);
    f.Field("btnPlay", btnPlay).Field("btnShop", btnShop).Field("btnSetting", btnSetting).Field("btnQuit", btnQuit);
    f.Field("txtMoney", txtMoney).Field("txtStage", txtStage);
}

namespace {

bool Shown(const gm::Ref<gm::GameObject>& o) { return o.Get() && o.Get()->activeInHierarchy(); }

void SetActive(const gm::Ref<gm::GameObject>& o, bool active) {
    if (gm::GameObject* g = o.Get()) g->SetActive(active);
}

} // namespace

void TitlePanel::Awake() {
    auto wire = [this](const gm::Ref<gm::Button>& button, std::function<void()> fn) {
        if (gm::Button* b = button.Get()) b->onClick.Add(this, std::move(fn));
    };
    wire(btnPlay, [this] { Play(); });
    auto away = [this](const gm::Ref<gm::GameObject>& to) {
        // A target the scene does not set leaves the title up; hiding it first would leave the
        // player with no panel.
        if (!to.Get()) return;
        SetActive(panel, false);
        to.Get()->SetActive(true);
        away_ = true;
    };
    wire(btnShop, [away, this] { away(panelShop); });
    wire(btnSetting, [away, this] { away(panelSetting); });
    wire(btnQuit, [] { MenuController::Quit(); });
    // Up before anything is pressed in the level: nothing taps the HUD under it.
    if (!showOnNextLoad) return;
    // Cleared at once, so a level restarted after Play begins without the title.
    showOnNextLoad = false;
    Show();
}

bool TitlePanel::isOpen() const { return Shown(panel) || away_; }

// Also true before the new scene's title has woken, when the flag is still waiting; afterwards the
// title in the active scene answers.
bool TitlePanel::UpOrDue() {
    if (showOnNextLoad) return true;
    gm::Scene* scene = gm::Scene::Active();
    TitlePanel* title = scene ? scene->FindObjectOfType<TitlePanel>() : nullptr;
    return title && title->isOpen();
}

// Without a panel it returns before the hold is taken, as there would be no Play button to release
// it. It runs again after the shop, so the money shown is current.
void TitlePanel::Show() {
    if (!panel.Get()) return;
    SetActive(panelIngame, false);
    panel.Get()->SetActive(true);
    if (gm::Text* t = txtMoney.Get()) t->text = std::to_string(Utils::GetTotalMoney());
    if (gm::Text* t = txtStage.Get()) {
        auto* label = t->GetComponent<LocalisedText>();
        std::string stage = "Stage";
        // setText writes the translated word into this same label, so it is read back before the
        // number is added. Without a LocalisedText, or when it fails, stage 4 reads "Stage 4".
        if (label && label->setText("stage")) stage = t->text;
        t->text = stage + " " + std::to_string(StageController::GetCurrentStage());
    }
    // Stays set while the player visits the shop or settings; Play and OnDestroy release it.
    hold_.Set(true);
    gm::Log::Info("Title: up");
}

void TitlePanel::Play() {
    SetActive(panel, false);
    SetActive(panelIngame, true);
    away_ = false;
    hold_.Set(false);
    gm::Log::Info("Title: play");
}

void TitlePanel::Update() {
    // Both panels must be hidden, since away_ does not record which one was opened.
    if (away_ && !Shown(panelShop) && !Shown(panelSetting)) {
        // Back from the shop or the settings opened here.
        away_ = false;
        Show();
    }
}

void TitlePanel::OnDestroy() {
    // The scene reloads under the title (a weapon bought in the shop opened from it): the title again.
    if (isOpen()) showOnNextLoad = true;
    // Play may never have been pressed, so the hold is released here and does not outlast the
    // title.
    hold_.Set(false);
}

} // namespace gunman
