#pragma once
// The heads-up display of the game scene and its panels: the in-game panel, the continue offer, the
// level-end panel shared by win and failure, the shop, settings and rating panels and two small
// popups. It shows the map's mode and stage, the stage's level markers, the remaining enemies and the
// money, and it counts the level's stars. Reached as UI::Instance().
#include <string>
#include <vector>

#include "base/ILevelScreens.h"
#include "base/ProcessingController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Sprite.h"
#include "base/GameMode.h"
#include "base/GameStage.h"

namespace gm {
class Button;
class Image;
class Slider;
class Text;
} // namespace gm

namespace gunman {

// The value pair of its base is health's; the HUD leaves it alone.
class UIController : public ProcessingController, public ILevelScreens {
public:
    int currentValue = 0;
    // The level's enemy total, written by the player at its start.
    int totalvalue = 0;
    // Stars earned so far (1 to 3); the win screen reads it.
    int countStar = 0;

    gm::Ref<gm::Slider> bar_Finish;
    gm::Ref<gm::Button> btnSetting;
    gm::Ref<gm::Button> btnShop;
    gm::Ref<gm::Button> btnRating;
    gm::Ref<gm::Button> showPopupGameInMarket;
    gm::Ref<gm::Button> btnx2;
    gm::Ref<gm::Text> txt_NameGame;
    gm::Ref<gm::Text> txt_Stage;
    gm::Ref<gm::Text> txt_countEnemyIngame;
    gm::Ref<gm::Text> txt_countEnemy;
    gm::Ref<gm::Text> txt_Money;
    gm::Ref<gm::Text> txt_earnMoney;
    // Diamonds earned in the level (a boss's case), on the end panel; hidden when there are none.
    gm::Ref<gm::Text> txt_earnDiamond;
    gm::Ref<gm::Text> txt_percentResult;
    gm::Ref<gm::Text> txt_Result;
    gm::Ref<gm::Text> txt_btnResult;
    gm::Ref<gm::Text> txt_NotEnoughMoney;
    gm::Ref<gm::GameObject> barGameNormal;
    gm::Ref<gm::GameObject> barGameBoss;
    gm::Ref<gm::GameObject> barGameCollection;
    gm::Ref<gm::GameObject> barCurrentLevel;
    // The boss's health strip in barGameBoss; its parent node is the strip shown while a boss lives.
    gm::Ref<gm::Image> bossHealth;
    // Level markers, index 0 for level 1.
    std::vector<gm::Ref<gm::GameObject>> currentLevel;
    gm::Ref<gm::Image> slider;
    gm::Sprite grayIcon;

    gm::Ref<gm::GameObject> panelIngame;
    gm::Ref<gm::GameObject> panelWaitContinue;
    gm::Ref<gm::GameObject> panelGameCompleted;
    gm::Ref<gm::GameObject> panelShop;
    gm::Ref<gm::GameObject> panelRating;
    gm::Ref<gm::GameObject> panelSetting;
    gm::Ref<gm::GameObject> popupNotEnoughMoney;
    gm::Ref<gm::GameObject> popupNoVariableAds;

    // Total levels passed at which the rating panel opens by itself, once.
    static constexpr int kRatingAtLevelsPassed = 6;

    void Awake() override;
    // While the settings, rating or shop panel is open the game's time stands still (the panels' own
    // animations run on unscaled time).
    void Update() override;
    void OnDestroy() override;

    void UpdateUIGameMode(GameMode gameMode);
    // After timeDelay seconds, switches to the panel of gameStage (the stage as it was when the
    // routine started, whatever it reads by then). Run on the HUD object.
    gm::Routine UpdatePopup(GameStage gameStage, float timeDelay);
    void OpenPopup(GameStage stage, float delay) override { StartCoroutine(UpdatePopup(stage, delay)); }
    // The end panel's texts for the stage the game is in now, its doubling button and the count of
    // the level's earnings.
    void TotalShowGameCompleted();
    // The remaining-enemy counter and the enemy bar (alive: the listed enemies still alive) and the
    // star count (the listed enemies killed against the total); every frame of play.
    void SetBarFinish(int alive, int totalvalue);
    // A collection map's counter: the money cases still closed, of total; every frame of its play.
    void SetCasesLeft(int left, int total);
    void UpdateMoney();
    // A boss's case paid diamonds: the end panel will say so.
    void AddEarnedDiamonds(int diamonds);
    int EarnedDiamonds() const { return earnedDiamonds_; }
    // After 0.5 s, counts "+startMoney" up to "+money" over the first second and stops after s seconds.
    gm::Routine MoneyPlusText(float s, gm::Ref<gm::Text> text, int startMoney, int money);
    // The end panel's earnings line: counts from startMoney to money (MoneyPlusText), in place of any
    // count still running; hidden when the level earned nothing.
    void CountEarnings(float s, int startMoney, int money);
    void PopupError(const std::string& textError);
    // Asks for a game to promote and, when its icon has arrived, shows the promotion button with the
    // icon and the game's name; a click opens its store page and asks for the next one.
    void GamePromo();
    // The boss bar's health strip: shown with the given fill while a boss lives, hidden at its death.
    void ShowBossHealth(bool shown, float fill);

    // Stars for a level: 3 with no enemies, else by the share killed (up to 30 % one, up to 70 % two).
    static int StarsFor(int killed, int total);

    void Describe(gm::Fields& f) override;

private:
    void Init();
    void OpenDueRating();
    void ShowRemaining(int remaining);
    // The end panel's labelled count: enemies killed of those listed, or cases opened.
    std::string ResultLine(bool won) const;
    int listedKilled_ = 0;
    int earnedDiamonds_ = 0;
    int casesLeft_ = 0;
    int casesTotal_ = 0;
    bool ratingDue_ = false;
    bool pausedByPanel_ = false;
    gm::RoutineHandle earningsCount_;
    // The promotion button's click is wired once, however many promotions are shown.
    bool promoClickWired_ = false;
    void OnClearLevelUI();
    void ShowPromo(const std::string& name, const gm::Sprite& icon);
    void OnClickPromo();
};

} // namespace gunman
