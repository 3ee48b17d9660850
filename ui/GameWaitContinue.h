#pragma once
// The continue offer after a death from stage 2 on: a 5 ... 0 countdown, a continue for a rewarded
// advert, and a decline; without an advert the countdown runs out into the failure screen.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "sdk/AD_State.h"
#include "engine/routine/Behaviour.h"

namespace gm {
class Button;
class Image;
class Text;
} // namespace gm

namespace gunman {

class GameWaitContinue : public gm::Behaviour {
public:
    gm::Ref<gm::Button> btnContinue;
    gm::Ref<gm::Button> btnNoThanks;
    gm::Ref<gm::Text> txtTimeCountDown;
    // Child i stands for position i of the stage's progress.
    gm::Ref<gm::GameObject> bgContent;
    gm::Ref<gm::Image> slider;
    gm::Sprite grayIcon;
    bool isShowAds = false;

    void Start() override;
    void OnEnable() override;

    gm::Routine CountDownTime();
    void SetUpBullet();
    void ClickNo();
    void ClickContinue();
    // What the advert facade reports for the continue advert.
    void OnContinueAdvert(AD_State state);

    void Describe(gm::Fields& f) override;

private:
    gm::Tween pointerTween_;
};

} // namespace gunman
