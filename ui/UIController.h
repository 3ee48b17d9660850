#pragma once
// The heads-up display of the game scene and its panels: the in-game panel, the continue offer and
// the level-end panel shared by win and failure. Reached as UI::Instance().
#include "characters/ProcessingController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/GameStage.h"

namespace gm {
class Button;
class Text;
} // namespace gm

// The value pair of its base is health's; the HUD leaves it alone.
class UIController : public ProcessingController {
public:
    // The level's enemy total, written by the player at its start.
    int totalvalue = 0;
    // Stars earned so far (1 to 3); the win screen reads it.
    int countStar = 0;

    gm::Ref<gm::Button> btnx2;
    gm::Ref<gm::Text> txt_countEnemy;
    gm::Ref<gm::Text> txt_earnMoney;
    gm::Ref<gm::Text> txt_Result;
    gm::Ref<gm::Text> txt_btnResult;

    gm::Ref<gm::GameObject> panelIngame;
    gm::Ref<gm::GameObject> panelWaitContinue;
    gm::Ref<gm::GameObject> panelGameCompleted;

    // After timeDelay seconds, switches to the panel of gameStage (the stage as it was when the
    // routine started, whatever it reads by then). Run on the HUD object.
    gm::Routine UpdatePopup(GameStage gameStage, float timeDelay);
    // The end panel's texts for the stage the game is in now, its doubling button and the count of
    // the level's earnings.
    void TotalShowGameCompleted();
    // After 0.5 s, counts "+startMoney" up to "+money" over the first second and stops after s seconds.
    gm::Routine MoneyPlusText(float s, gm::Ref<gm::Text> text, int startMoney, int money);

    void Describe(gm::Fields& f) override;
};
