#pragma once
// The title over the first level of a run and after QUIT TO TITLE (never between levels): the game's
// name and its turning gunman, PLAY (focused; goes on with the saved map), SHOP, SETTINGS, QUIT, and
// the money and stage reached. Play holds under it. The shop and the settings come back to it.
//
// The component sits on a node that is always active; `panel` is the part shown.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PauseHold.h"
#include "engine/core/Ref.h"

namespace gm {
class Button;
class Text;
} // namespace gm

namespace gunman {

class TitlePanel : public gm::Component {
public:
    // Whether the next "Game" scene opens on the title: the application sets it for a run's first
    // level, QUIT TO TITLE for the level it reloads.
    static inline bool showOnNextLoad = false;

    gm::Ref<gm::GameObject> panel;
    gm::Ref<gm::GameObject> panelIngame;
    gm::Ref<gm::GameObject> panelShop;
    gm::Ref<gm::GameObject> panelSetting;
    gm::Ref<gm::Button> btnPlay;
    gm::Ref<gm::Button> btnShop;
    gm::Ref<gm::Button> btnSetting;
    gm::Ref<gm::Button> btnQuit;
    gm::Ref<gm::Text> txtMoney;
    gm::Ref<gm::Text> txtStage;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool isOpen() const;
    void Play();
    // The title of this scene is up, or will be once the scene's objects wake.
    static bool UpOrDue();

    void Describe(gm::Fields& f) override;

private:
    void Show();

    gm::PauseHold hold_;
    bool away_ = false;  // the shop or the settings were opened from here
};

} // namespace gunman
