/*
 * Opens and closes the pause panel and holds play while it is up. Open runs from the keys or from
 * the application being paused, and takes the hold only if CanOpen agrees; Resume hides the panel
 * and releases it. The buttons wired in Awake lead to the settings, back to play or to a confirm
 * question shared by both ways of quitting. Update watches for the settings panel closing, since
 * nothing here is called when it does.
 */
#include "ui/PausePanel.h"

#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "base/SceneNames.h"
#include "engine/core/SceneManager.h"
#include "game/GameManager.h"
#include "game/MenuController.h"
#include "ui/LocalisedText.h"
#include "ui/TitlePanel.h"

namespace gunman {

GM_REGISTER_COMPONENT(PausePanel)

void PausePanel::Describe(gm::Fields& f) {
    f.Field("panel", panel).Field("panelSetting", panelSetting).Field("confirm", confirm);
    f.Field("btnResume", btnResume).Field("btnSetting", btnSetting).Field("btnQuitTitle", btnQuitTitle);
    f.Field("btnQuitGame", btnQuitGame).Field("btnConfirmQuit", btnConfirmQuit).Field("btnConfirmBack", btnConfirmBack);
    f.Field("txtConfirm", txtConfirm);
}

namespace {

bool Shown(const gm::Ref<gm::GameObject>& o) { return o.Get() && o.Get()->activeInHierarchy(); }

// A button that isn't set is skipped, so a layout may leave some out.
void Wire(gm::Component* owner, const gm::Ref<gm::Button>& button, std::function<void()> fn) {
    if (gm::Button* b = button.Get()) b->onClick.Add(owner, std::move(fn));
}

} // namespace

void PausePanel::Awake() {
    Wire(this, btnResume, [this] { Resume(); });
    Wire(this, btnSetting, [this] {
        if (gm::GameObject* settings = panelSetting.Get()) {
            if (gm::GameObject* p = panel.Get()) p->SetActive(false);
            settings->SetActive(true);
            // Keeps isOpen true while the panel itself is hidden, so a key press can't open the
            // pause a second time and the hold stays on.
            inSettings_ = true;
        }
    });
    Wire(this, btnQuitGame, [this] { Ask(false); });
    Wire(this, btnConfirmBack, [this] {
        if (gm::GameObject* c = confirm.Get()) c->SetActive(false);
    });
    Wire(this, btnQuitTitle, [this] { Ask(true); });
    Wire(this, btnConfirmQuit, [this] {
        if (!quitToTitle_) {
            MenuController::Quit();
            return;
        }
        // The level starts again under the title.
        Resume();
        // Set before the load is asked for, on the class and not on an object of this scene.
        TitlePanel::showOnNextLoad = true;
        gm::SceneManager::LoadScene(scenes::kGame);
    });
}

// Remembers which quit was asked for, because btnConfirmQuit serves both and reads quitToTitle_
// when pressed.
void PausePanel::Ask(bool toTitle) {
    quitToTitle_ = toTitle;
    if (LocalisedText* t = txtConfirm.Get()) t->setText(toTitle ? "quit_title_confirm" : "quit_confirm");
    if (gm::GameObject* c = confirm.Get()) c->SetActive(true);
}

bool PausePanel::isOpen() const { return Shown(panel) || inSettings_; }

bool PausePanel::CanOpen() const {
    if (isOpen() || !panel.Get()) return false;
    GameManager* game = GameManager::InstanceIfAny();
    if (!game || game->gameStage != GameStage::Start) return false;
    // Over another panel (an end screen, the shop, a popup) the keys belong to that panel.
    const gm::EventSystem* events = gm::EventSystem::current();
    return !(events && events->TopFocusScope());
}

bool PausePanel::Open() {
    if (!CanOpen()) return false;
    // Resume doesn't hide the question, so one left up would come back with the panel.
    if (gm::GameObject* c = confirm.Get()) c->SetActive(false);
    panel.Get()->SetActive(true);
    hold_.Set(true);
    gm::Log::Info("Paused");
    return true;
}

void PausePanel::Resume() {
    if (gm::GameObject* p = panel.Get()) p->SetActive(false);
    inSettings_ = false;
    hold_.Set(false);
    gm::Log::Info("Resumed");
}

void PausePanel::Update() {
    // This runs before the keys are read: with the panel shown again, an Escape in the same frame
    // finds the pause open and is not consumed here.
    if (inSettings_ && !Shown(panelSetting)) {
        // Back from the settings opened here: the pause panel again.
        inSettings_ = false;
        if (gm::GameObject* p = panel.Get()) p->SetActive(true);
    }
    using gm::KeyCode;
    for (KeyCode key : {KeyCode::Escape, KeyCode::Pause})
        if (gm::Input::GetKeyDown(key) && Open()) gm::Input::Consume(key);
}

void PausePanel::OnApplicationPause(bool paused) {
    // Coming back does nothing, so the player resumes by hand.
    if (paused) Open();
}

// A panel destroyed while open never reaches Resume, so the hold is let go here.
void PausePanel::OnDestroy() { hold_.Set(false); }

} // namespace gunman
