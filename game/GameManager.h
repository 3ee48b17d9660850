#pragma once
// The one controller of the "Game" scene: it loads the map of the current level at creation, holds
// the game state everything else consults, and owns the transitions that end a level (win, continue
// offer, continue, loss). Every level ends by loading "Game" again; the saved progress picks the map.
#include <string>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "base/GameMode.h"
#include "base/GameStage.h"
#include "base/Singleton.h"

namespace gm {
class RectTransform;
}

namespace gunman {

class GameManager : public Singleton<GameManager> {
public:
    GameStage gameStage = GameStage::Start;
    // Read by the player's attack step; no operation writes it.
    GameMode gameMode = GameMode::Normal;
    // Test switches: load indexMapTest instead of the saved map; the shop treats every weapon as owned.
    bool isGetMapTest = false;
    bool isUnlockFullItems = false;
    int indexMapTest = 0;
    // The map template LoadStage loaded.
    gm::PrefabRef templateStage;
    // Environment variants and colouring: kept for the scene's sake, nothing uses them yet.
    std::vector<gm::Ref<gm::GameObject>> listEnvoirentMap;
    std::string materialGroundRenderer, materialWallRenderer;
    std::vector<gm::Color> colorsGround, colorsWall;
    // The backdrop behind the banner advert, placed at start.
    gm::Ref<gm::RectTransform> bgbanner;

    // True until the first "Game" scene of the process has asked for the app-open advert.
    static inline bool isFirstLoad = true;
    static inline bool isPauseGame = true;

    // The map this process loaded last, -1 before any (the run report reads it).
    static inline int loadedMapIndex = -1;
    // The saved map index the last scene found before it wrapped: 31 after map 30's win, which loads map 1.
    static inline int savedMapIndexAtLoad = -1;

    // The highest map; past it the maps start again from 1 (SavedProgress::MapOf).
    static constexpr int kLastMap = 30;
    static constexpr float kFullHealth = 5;

    void Awake() override { LoadStage(); }
    void Start() override { InitAds(); }

    void LoadStage();
    void GameCompleted();
    void CheckAdsShowPopup(bool isCheckContinue);
    void WaitCotinue();
    void GameContinue();
    void GameOver();
    void GamePause();
    void SetUpEnvoirment() {}
    void SetColor() {}

    void Describe(gm::Fields& f) override;

    // The path of map N's template: "Level/Stage 12".
    static std::string StagePath(int index);

private:
    void InitAds();
    gm::Routine ShowBanner();
    void ShowbannerAndroidOnTop();
    gm::Routine delaySetValueHealth();
    gm::Routine DelayResetScene(float timeDelay);
    // Starts the HUD's popup switch on the HUD object.
    void OpenPopup(GameStage stage, float timeDelay);
};

} // namespace gunman
