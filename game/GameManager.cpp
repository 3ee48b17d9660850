#include "game/GameManager.h"

#include <fmt/format.h>

#include "base/ILevelScreens.h"
#include "base/SceneNames.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "config/AdaptiveDifficulty.h"
#include "config/DataConfigFirebase.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/visual/MaterialPalette.h"
#include "game/SavedProgress.h"
#include "net/LogEventApi.h"
#include "sdk/AdsHelper.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"

namespace gunman {

GM_REGISTER_COMPONENT(GameManager)

namespace {

// The popups open a moment after the event that ends the level, so its last moves are seen.
constexpr float kDelayWinPopup = 0.75f;
constexpr float kDelayContinuePopup = 0.5f;
constexpr float kDelayFailPopup = 1.0f;
constexpr float kDelayHealthRefill = 1.0f;
constexpr float kDelayContinueReload = 0.1f;
constexpr float kDelayBanner = 1.0f;
// The banner advert's height in density-independent points.
constexpr float kBannerHeightDp = 50;

// "stage_002_level_003_win" for the stage and level as they are now.
std::string StageEvent(const char* result) {
    return fmt::format("stage_{:03}_level_{:03}_{}", StageController::GetCurrentStage(),
                       StageController::GetCurrentLevel(), result);
}

AdsHelper* Ads() {
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads) gm::Log::Warning("AdsHelper == Null");
    return ads;
}

} // namespace

std::string GameManager::StagePath(int index) { return "Level/Stage " + std::to_string(index); }

void GameManager::Describe(gm::Fields& f) {
    f.Field("gameStage", gameStage).Field("gameMode", gameMode).Field("isGetMapTest", isGetMapTest);
    f.Field("isUnlockFullItems", isUnlockFullItems).Field("indexMapTest", indexMapTest);
    f.Field("listEnvoirentMap", listEnvoirentMap).Field("materialGroundRenderer", materialGroundRenderer);
    f.Field("materialWallRenderer", materialWallRenderer).Field("colorsGround", colorsGround);
    f.Field("colorsWall", colorsWall).Field("bgbanner", bgbanner);
}

void GameManager::LoadStage() {
    AnalyticCommonParam& params = AnalyticCommonParam::Instance();
    params.spendMoneyBuyGun = 0;
    params.totalEarnMoney = 0;
    AdaptiveDifficulty::SetCountPlayerDieInLevel();

    int index = 0;
    if (isGetMapTest) {
        savedMapIndexAtLoad = indexMapTest;
        Utils::SetStage(indexMapTest);
        index = indexMapTest;
    } else {
        SavedProgress::Agree();
        int saved = Utils::GetStage();
        savedMapIndexAtLoad = saved;
        if (saved > kLastMap) {
            // The maps start again; a loss after that saved the levels passed, which name the same map.
            Utils::SetCountLevel(kLastMap);
            Utils::SetStage(SavedProgress::MapOf(saved));
        } else if (saved < 0) {
            // Only a damaged store holds this; start the maps again rather than play no map for ever.
            gm::Log::Warningf("Saved map index {} is not a map; starting again from map 1", saved);
            Utils::SetStage(1);
        }
        Utils::ResetTotalEnemyDead();
        index = Utils::GetStage();
    }
    // A level always starts alive: a process that ended during a continue offer saved health 0.
    if (!(Utils::GetCurrentValueHealth() > 0)) Utils::SetValueHealth(kFullHealth);

    auto prefab = gm::Resources::TryLoad(StagePath(index));
    if (!prefab) {
        gm::Log::Error("Stage Null");
        loadedMapIndex = -1;
        return;
    }
    templateStage = gm::PrefabRef(prefab);
    loadedMapIndex = index;
    gm::Log::Infof("Level: map {}", index);
    gm::Instantiate(templateStage, gm::Vec3(0), gm::Quat(1, 0, 0, 0), nullptr);
    // Each stage of five maps has its own colours; the tutorial shares the first stage's.
    if (gm::MaterialPalette* palette = gm::Scene::Active()->FindObjectOfType<gm::MaterialPalette>())
        palette->Select(index <= 0 ? 0 : (index - 1) / 5);
}

void GameManager::InitAds() {
    if (AdsHelper* ads = Ads()) {
        ads->loadGift4ThisTurn(nullptr);
        ads->loadFull4ThisTurn(false, StageController::GetTotalLevelPass() + 2, true, nullptr);
    }
    ShowbannerAndroidOnTop();
    StartCoroutine(ShowBanner());
    if (isFirstLoad) {
        isFirstLoad = false;
        if (GameHelper* helper = GameHelper::Instance())
            helper->showAppOpenAd();
        else
            gm::Log::Warning("GameHelper == Null");
    }
}

gm::Routine GameManager::ShowBanner() {
    gm::WaitForSeconds wait{kDelayBanner};
    co_await wait;
    if (AdsHelper* ads = Ads()) ads->showBanner(0, 0);
}

void GameManager::ShowbannerAndroidOnTop() {
    gm::RectTransform* rect = bgbanner.Get();
    if (!rect) {
        gm::Log::Warning("GameManager: bgbanner is not set");
        return;
    }
    const float h = static_cast<float>(gm::Screen::height());
    if (h <= 0) {
        gm::Log::Warningf("GameManager: screen height {} leaves no room for the banner", h);
        return;
    }
    const float dpi = gm::Screen::dpi();
    const float y = gm::Screen::safeArea().y;
    rect->anchorMin = gm::Vec2(0, 1 - (dpi * kBannerHeightDp / 160 + y) / h);
    rect->anchorMax = gm::Vec2(1, 1);
    rect->sizeDelta = gm::Vec2(0, 0);
    rect->anchoredPosition = gm::Vec2(0, 0);
}

void GameManager::OpenPopup(GameStage stage, float timeDelay) {
    if (ILevelScreens* screens = ILevelScreens::Find())
        screens->OpenPopup(stage, timeDelay);
    else
        gm::Log::Error("UIController == Null");
}

void GameManager::GameCompleted() {
    gameStage = GameStage::GameCompleted;
    OpenPopup(GameStage::GameCompleted, kDelayWinPopup);
    // The map index, the levels passed and the stage record move on together or not at all.
    gm::PrefsTransaction progress;
    Utils::SetStage(Utils::GetStage() + 1);
    DataConfigFirebase::SetCurrentLevelPassFirebase(DataConfigFirebase::GetCurrentLevelPassFirebase() + 1);
    // Named after the level just played, so before the stage record moves on.
    FIRhelper::logEvent(StageEvent("win"));
    LogEventApi::Instance()->logWinLevel();
    if (StageController::GetCurrentLevel() > 4) {
        StartCoroutine(delaySetValueHealth());
        StageController::AddStage();
    } else {
        StageController::AddLevel();
    }
    progress.Commit();
}

void GameManager::CheckAdsShowPopup(bool isCheckContinue) {
    // No continue is offered in the first stage.
    if (isCheckContinue && StageController::GetCurrentStage() >= 2) {
        WaitCotinue();
        return;
    }
    GameOver();
    if (AdsHelper* ads = Ads()) ads->loadGift4ThisTurn(nullptr);
}

void GameManager::WaitCotinue() {
    gameStage = GameStage::WaitContinue;
    OpenPopup(GameStage::WaitContinue, kDelayContinuePopup);
}

void GameManager::GameContinue() {
    gameStage = GameStage::Resum;
    Utils::SetValueHealth(kFullHealth);
    FIRhelper::logEvent("click_btn_ads_continue");
    StartCoroutine(DelayResetScene(kDelayContinueReload));
}

void GameManager::GameOver() {
    FIRhelper::logEvent(StageEvent("lose"));
    {
        // The next scene starts the stage again from its first level: the stage record, the map index
        // and the refilled health are saved as one.
        gm::PrefsTransaction progress;
        StageController::ResetLevel();
        Utils::SetStage(StageController::GetTotalLevelPass());
        Utils::SetValueHealth(kFullHealth);
        progress.Commit();
    }
    gameStage = GameStage::GameOver;
    OpenPopup(GameStage::GameOver, kDelayFailPopup);
}

void GameManager::GamePause() { gameStage = GameStage::Pause; }

gm::Routine GameManager::delaySetValueHealth() {
    gm::WaitForSeconds wait{kDelayHealthRefill};
    co_await wait;
    Utils::SetValueHealth(kFullHealth);
}

gm::Routine GameManager::DelayResetScene(float timeDelay) {
    gm::WaitForSeconds wait{timeDelay};
    co_await wait;
    gm::SceneManager::LoadScene(scenes::kGame);
}

} // namespace gunman
