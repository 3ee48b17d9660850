#pragma once
// The level-end panel, shared by the win and the failure: it brings in the stars one by one, offers
// to double the level's earnings for a rewarded advert, and reloads "Game" on continue or replay,
// usually after an interstitial.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "sdk/AD_State.h"
#include "engine/routine/Behaviour.h"

namespace gm {
class Button;
}

namespace gunman {

class GameCompleted : public gm::Behaviour {
public:

    gm::Ref<gm::Button> btnContinue;
    gm::Ref<gm::Button> btnBonusMoney;
    std::vector<gm::Ref<gm::GameObject>> stars;
    gm::RoutineHandle cor_showFx;
    bool isWatchAdsBonus = false;

    void Start() override;
    void OnEnable() override;

    gm::Routine PlayStarEffect();
    gm::Routine DelayEnable(gm::Ref<gm::GameObject> go, float delayTime);
    void ResetStars();
    void ClickContinue();
    void BonusMoney();

    // What the advert facade reports for the doubled reward and for the interstitial before a reload.
    void OnBonusAdvert(AD_State state);
    // The interstitial states on which the next level loads.
    static bool OnInterstitial(AD_State state);

    void Describe(gm::Fields& f) override;

private:
    void ShowContinue();
    // The money picked up in this level.
    static int EarnedMoney();
};

} // namespace gunman
