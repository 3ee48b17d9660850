#pragma once
// The pause: Escape, P or the pad's Start during play opens the panel over the level, and so does the
// window losing the focus (it stays open when the focus comes back). Play holds under it. RESUME (or
// Escape again) goes on; SETTINGS opens the settings panel and comes back here when it closes; QUIT
// GAME asks first, since the level is not saved half-played and starts again next time.
//
// The component sits on a node that is always active; `panel` is the part shown.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PauseHold.h"
#include "engine/core/Ref.h"

namespace gm {
class Button;
} // namespace gm

namespace gunman {

class LocalisedText;

class PausePanel : public gm::Component {
public:
    gm::Ref<gm::GameObject> panel;
    gm::Ref<gm::GameObject> panelSetting;  // the settings panel SETTINGS opens
    gm::Ref<gm::GameObject> confirm;       // the question before quitting, inside the panel
    gm::Ref<gm::Button> btnResume;
    gm::Ref<gm::Button> btnSetting;
    gm::Ref<gm::Button> btnQuitTitle;
    gm::Ref<gm::Button> btnQuitGame;
    gm::Ref<gm::Button> btnConfirmQuit;
    gm::Ref<gm::Button> btnConfirmBack;
    gm::Ref<LocalisedText> txtConfirm;  // the question's text, worded for the quit asked for

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    bool isOpen() const;
    // Opens the panel when play is going on and no other panel is up; true when it did.
    bool Open();
    void Resume();

    void Describe(gm::Fields& f) override;

private:
    bool CanOpen() const;
    void Ask(bool toTitle);

    gm::PauseHold hold_;
    bool inSettings_ = false;  // the settings panel was opened from here
    bool quitToTitle_ = false;
};

} // namespace gunman
