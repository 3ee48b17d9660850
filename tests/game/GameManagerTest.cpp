// The game controller in a small "Game" scene of its own: which map a scene load picks, how wins and
// losses move the stage record and the map index, and the popups, refills and reloads that follow
// them at their delays.
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "config/DataConfigFirebase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameTestContent.h"
#include "game/SavedProgress.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "ui/UI.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

using gametest::Step;

// Runs the game controller through whole level loads. A test saves progress in the preferences,
// builds the "Game" scene from this JSON, calls the controller as a win or a death would, and
// steps time past its delays. Results are read from the map object in the scene, the saved keys,
// the panels and the list of requested loads. Preferences and static fields outlive a scene, so
// loading again after a move shows what the next level starts from.
constexpr const char* kGameScene = R"({ "name": "Game", "objects": [
  { "name": "GameManager", "components": [ { "type": "GameManager", "bgbanner": "/Canvas/Banner" } ] },
  { "name": "Canvas",
    "components": [ { "type": "Canvas" },
      { "type": "UIController", "totalvalue": 6, "panelIngame": "Ingame", "panelWaitContinue": "WaitContinue",
        "panelGameCompleted": "Completed", "txt_Result": "Completed/Result", "txt_btnResult": "Completed/Caption",
        "txt_countEnemy": "Completed/Count" } ],
    "children": [
      { "name": "Ingame" },
      { "name": "WaitContinue", "active": false },
      { "name": "Completed", "active": false, "children": [
          { "name": "Result", "components": [ { "type": "Text" } ] },
          { "name": "Caption", "components": [ { "type": "Text" } ] },
          { "name": "Count", "components": [ { "type": "Text" } ] } ] },
      { "name": "Banner", "components": [
          { "type": "RectTransform", "anchorMin": [0.2, 0.3], "anchorMax": [0.4, 0.5], "anchoredPosition": [5, 6],
            "sizeDelta": [70, 80] } ] } ] } ] })";

class GameManagerTest : public gm::test::EngineTest {
protected:
    void SetUp() override {
        content.Write("scenes/Game.json", kGameScene);
        // Maps run from 0, the tutorial, to kLastMap inclusive. The file is called "Stage N" but
        // the object inside it "Map N", the name MapInScene searches for.
        for (int n = 0; n <= GameManager::kLastMap; ++n)
            content.Write(fmt::format("resources/Level/Stage {}.json", n), fmt::format(R"({{"name": "Map {}"}})", n));
        content.Install();
        // A static flag keeps its value from test to test, so each one starts from the same
        // setting.
        GameManager::isFirstLoad = false;
    }
    void TearDown() override { scene.reset(); }

    // A fresh "Game" scene, as every level gets.
    GameManager& LoadGame() {
        // The old scene is destroyed before the new one is built, so two controllers never exist
        // side by side here. References returned by an earlier LoadGame dangle from this point on.
        scene.reset();
        scene = std::make_unique<gm::Scene>("Game");
        gm::Scene::SetActive(scene.get());
        // EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns
        // void.
        EXPECT_TRUE(gm::SceneManager::LoadInto(*scene, "Game"));
        scene->Tick(1.0f / 60);  // the start steps
        return *GameManager::Instance();
    }
    // The "Map N" object the scene holds, or -1.
    int MapInScene() const {
        // Looks at root objects only and returns the first match. The number starts after the four
        // characters of "Map ", so "Map 12" gives 12.
        for (gm::GameObject* o : scene->RootObjects())
            if (o->name.rfind("Map ", 0) == 0) {
                EXPECT_EQ(o->transform().position(), gm::Vec3(0)) << "maps are made at the origin";
                return std::stoi(o->name.substr(4));
            }
        return -1;
    }
    // Writes both halves of the progress without checking that they agree. For agreement the
    // caller passes map = (stage - 1) * 5 + level, so stage 3 level 4 goes with map 14; a mismatch
    // would be mended at the next load.
    static void SetProgress(int stage, int level, int map) {
        gm::PlayerPrefs::SetString("stageData", fmt::format(R"({{"stage":{},"level":{}}})", stage, level));
        Utils::SetStage(map);
    }
    static void ExpectProgress(int stage, int level, int map) {
        EXPECT_EQ(StageController::GetCurrentStage(), stage);
        EXPECT_EQ(StageController::GetCurrentLevel(), level);
        EXPECT_EQ(Utils::GetStage(), map);
    }
    // Reads the panel's own switch, not whether its parents are active too.
    bool Shown(const char* path) const { return scene->Find(std::string("/Canvas/") + path)->activeSelf(); }
    std::string Label(const char* path) const {
        return scene->Find(std::string("/Canvas/Completed/") + path)->GetComponent<gm::Text>()->text;
    }
    // Counts the loads asked for through the scene manager. The direct LoadInto in LoadGame does
    // not add to it, which is why tests can expect 0 after building a scene.
    int GameLoads() const {
        int n = 0;
        for (const std::string& name : gm::SceneManager::RequestHistory()) n += name == "Game";
        return n;
    }

    gametest::GameTestContent content;
    std::unique_ptr<gm::Scene> scene;
};

TEST_F(GameManagerTest, SceneLoadPicksTheMap) {
    struct Case {
        const char* name;
        // Empty means that no key is written at all, which is a different start from a saved 0.
        std::optional<int> savedMap;
        const char* record;  // saved beside it, in agreement; nullptr: none
        bool isGetMapTest;
        int indexMapTest;
        int loaded;
        int countLevel;   // "COUNT_LEVEL_DATA_" after the load
        int enemyDead;    // the enemy-dead counter after the load (7 before; the HUD clears it at its start too)
    };
    // The wrap takes off 30 and records it as the level count: 31 gives map 1 and 46 gives map 16,
    // both with a count of 30. Map 30 itself is not wrapped, and the tutorial, map 0, does not
    // come round again.
    const Case cases[] = {
        {"a fresh install plays the tutorial", std::nullopt, nullptr, false, 0, 0, 0, 0},
        {"map 30 is loaded as it is", 30, R"({"stage":6,"level":5})", false, 0, 30, 0, 0},
        {"map 31 starts the maps again from 1", 31, R"({"stage":7,"level":1})", false, 0, 1, 30, 0},
        {"a loss after the wrap saved the levels passed", 46, R"({"stage":10,"level":1})", false, 0, 16, 30, 0},
        {"the test switch loads and saves its own map", 3, R"({"stage":1,"level":3})", true, 12, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A load saves progress of its own, so each case needs an empty store or it would read the
        // previous case's keys.
        gm::test::UseMemoryPrefs();
        if (c.record) gm::PlayerPrefs::SetString("stageData", c.record);
        if (c.savedMap) Utils::SetStage(*c.savedMap);
        Utils::SetCountEnemyDead(7);
        std::string s = kGameScene;
        // The two fields are spliced in just before "bgbanner", inside the GameManager component;
        // the trailing comma keeps the JSON valid.
        if (c.isGetMapTest)
            s.replace(s.find(R"("bgbanner")"), 0, fmt::format(R"("isGetMapTest": true, "indexMapTest": {}, )", c.indexMapTest));
        // Written again for every case, so the test switch of one case cannot stay on in the next.
        content.Write("scenes/Game.json", s);
        LoadGame();
        EXPECT_EQ(MapInScene(), c.loaded);
        EXPECT_EQ(GameManager::loadedMapIndex, c.loaded);
        EXPECT_EQ(Utils::GetStage(), c.loaded) << "the map index is saved as loaded";
        EXPECT_EQ(Utils::GetCountLevel(), c.countLevel);
        EXPECT_EQ(Utils::GetTotalEnemyDead(), c.enemyDead);
        // With nothing saved, the load writes the tutorial's record, stage 1 level 0. With the
        // test switch on, the record stays at level 3 although map 12 was loaded and saved.
        EXPECT_EQ(gm::PlayerPrefs::GetString("stageData"), c.record ? c.record : R"({"stage":1,"level":0})")
            << "the wrap leaves the record";
    }
}

// The stage record and the map index each say where the player is. A save holding only one of them
// plays the map it names; two that disagree are mended to the one further along, the other kept.
TEST_F(GameManagerTest, TheStageRecordAndTheMapIndexAreMadeToAgreeBeforeAMapLoads) {
    struct Case {
        const char* name;
        const char* record;  // nullptr: not saved
        // The raw saved index, which may lie past the last map or below zero.
        std::optional<int> map;
        int loaded;
        const char* recordAfter;
        // At most one of the two kept values is set in a case, since only the side that lost is
        // put aside.
        const char* recordKept;  // under "stageData_replaced"
        std::optional<int> mapKept;  // under "STAGE_DATA_replaced"
    };
    // A map index m above 0 becomes stage (m - 1) / 5 + 1 and level (m - 1) % 5 + 1. For 33 that
    // is stage 7 level 3, and the map loaded is 33 - 30 = 3. The other way, stage 8 level 2 is 7 *
    // 5 + 2 = 37 levels, which loads map 7. The record keeps counting past the last map while the
    // map wraps.
    const Case cases[] = {
        {"only the map index: map 6 is stage 2's first level", nullptr, 6, 6, R"({"stage":2,"level":1})", nullptr, {}},
        {"only the map index, at the tutorial", nullptr, 0, 0, R"({"stage":1,"level":0})", nullptr, {}},
        {"only the map index, past the last map", nullptr, 33, 3, R"({"stage":7,"level":3})", nullptr, {}},
        {"only the stage record", R"({"stage":2,"level":3})", {}, 8, R"({"stage":2,"level":3})", nullptr, {}},
        {"only the stage record, past the last map", R"({"stage":8,"level":2})", {}, 7, R"({"stage":8,"level":2})",
         nullptr, {}},
        {"the map index further along", R"({"stage":1,"level":0})", 6, 6, R"({"stage":2,"level":1})",
         R"({"stage":1,"level":0})", {}},
        {"the record further along", R"({"stage":3,"level":2})", 6, 12, R"({"stage":3,"level":2})", nullptr, 6},
        {"a map index that is no map", R"({"stage":2,"level":2})", -4, 7, R"({"stage":2,"level":2})", nullptr, -4},
        {"an unreadable record gives way to the map index", "{{{", 9, 9, R"({"stage":2,"level":4})",
         R"({"stage":1,"level":0})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm::test::UseMemoryPrefs();
        if (c.record) gm::PlayerPrefs::SetString("stageData", c.record);
        if (c.map) Utils::SetStage(*c.map);
        // Created before the load, because the mending and its log line happen while the level
        // starts.
        gm::test::LogCapture log;
        LoadGame();
        EXPECT_EQ(MapInScene(), c.loaded);
        EXPECT_EQ(gm::PlayerPrefs::GetString("stageData"), c.recordAfter);
        // MapOf applies the wrap to the record's total, so a total of 33 agrees with a loaded map
        // 3.
        EXPECT_EQ(SavedProgress::MapOf(StageController::GetTotalLevelPass()), c.loaded) << "the two agree";
        EXPECT_EQ(gm::PlayerPrefs::GetString("stageData_replaced", "<none>"), c.recordKept ? c.recordKept : "<none>");
        EXPECT_EQ(gm::PlayerPrefs::HasKey("STAGE_DATA_replaced"), c.mapKept.has_value());
        if (c.mapKept) {
            EXPECT_EQ(gm::PlayerPrefs::GetInt("STAGE_DATA_replaced"), *c.mapKept);
        }
        // The condition groups as (recordKept || mapKept) ? 1 : 0. An optional counts as true when
        // it holds a value, whatever the value. Filling in a side that was never saved logs
        // nothing.
        EXPECT_EQ(log.CountContaining("Progress: the "), c.recordKept || c.mapKept ? 1 : 0)
            << "a mend of two disagreeing keys is logged once";
    }
}

// A save that names map 6 by its map index alone is in stage 2: a death offers the continue, and a
// loss starts the stage again at map 6, not at the first stage's map 1.
TEST_F(GameManagerTest, ASaveWithOnlyTheMapIndexOffersTheContinueAndReplaysItsOwnStage) {
    // No stage record is written, so the load has to derive stage 2 level 1 from map 6.
    Utils::SetStage(6);
    GameManager& game = LoadGame();
    game.gameStage = GameStage::GameOver;
    // True asks for a continue offer, which stage 2 is far enough to get; the false below is the
    // player turning it down.
    game.CheckAdsShowPopup(true);
    EXPECT_EQ(game.gameStage, GameStage::WaitContinue);
    game.CheckAdsShowPopup(false);
    ExpectProgress(2, 1, 6);
    LoadGame();
    EXPECT_EQ(MapInScene(), 6);
}

TEST_F(GameManagerTest, ALevelStartClearsTheKillCountAndJudgesTheDifficultyWindow) {
    SetProgress(1, 4, 4);
    Utils::SetShowPopupRating(1);
    Utils::SetCountEnemyDead(9);
    // Four levels passed in a window of three, with no deaths: the window closes and starts again.
    DataConfigFirebase::SetTotalLevelPassFirebase(3);
    // 4 passed is over the total of 3, so the level start judges the window and sets the count
    // back to 0.
    DataConfigFirebase::SetCurrentLevelPassFirebase(4);
    DataConfigFirebase::SetCountDiePlayerFirebase(0);
    LoadGame();
    EXPECT_EQ(DataConfigFirebase::GetCurrentLevelPassFirebase(), 0) << "the window was judged";
    EXPECT_EQ(DataConfigFirebase::GetCountDiePlayerFirebase(), 0);

    // A scene without the HUD, which clears the kill count at its start too.
    Utils::SetCountEnemyDead(9);
    DataConfigFirebase::SetCurrentLevelPassFirebase(2);
    // This scene is a local variable and is built by hand, so the controller's start runs with no
    // UI object beside it.
    gm::Scene bare("Game");
    gm::Scene::SetActive(&bare);
    gm::GameObject* o = bare.CreateObject("GameManager");
    o->AddComponent<GameManager>();
    bare.Tick(1.0f / 60);
    EXPECT_EQ(Utils::GetTotalEnemyDead(), 0) << "the level's own start clears the kill count";
    EXPECT_EQ(DataConfigFirebase::GetCurrentLevelPassFirebase(), 2) << "inside the window nothing resets";
    // The fixture's scene is made active again before the local one is destroyed at the end of the
    // test.
    gm::Scene::SetActive(scene.get());
}

TEST_F(GameManagerTest, ALevelAlwaysStartsWithHealthAboveZero) {
    struct Case {
        float saved;
        float atStart;
    };
    // 0 is what a process that ended during a continue offer left behind.
    const Case cases[] = {{2.5f, 2.5f}, {0, 5}, {-1, 5}, {std::numeric_limits<float>::quiet_NaN(), 5}};
    // Zero, a negative value and NaN all give the full 5, while a partly drained 2.5 is kept. NaN
    // compares false with everything, so a plain "health <= 0" check would let it through.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        SetProgress(2, 3, 8);
        Utils::SetValueHealth(c.saved);
        LoadGame();
        EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), c.atStart);
    }
}

TEST_F(GameManagerTest, AMissingMapIsLoggedAndTheSceneRunsWithoutOne) {
    std::string s = kGameScene;
    // The test switch's index is taken as it stands: wrapped, 77 would become 17, a map that
    // exists. As no file for 77 was written, the load finds nothing.
    s.replace(s.find(R"("bgbanner")"), 0, R"("isGetMapTest": true, "indexMapTest": 77, )");
    content.Write("scenes/Game.json", s);
    gm::test::LogCapture log;
    GameManager& game = LoadGame();
    EXPECT_TRUE(log.HasLine("Stage Null"));
    EXPECT_EQ(MapInScene(), -1);
    // -1 means no map, so a failed load does not leave the previous level's number in this static
    // field.
    EXPECT_EQ(GameManager::loadedMapIndex, -1);
    EXPECT_FALSE(game.templateStage);
    // Half a second of ticks shows that the controller's update copes with having no map.
    Step(*scene, 0.5f);
    EXPECT_EQ(game.gameStage, GameStage::Start);
}

// From a fresh install: five wins through stage 1, a win into stage 2, two more, then a loss. The win
// moves the map index with the stage record; every level is a new scene.
TEST_F(GameManagerTest, WinsAndALossMoveStageLevelAndMapTogether) {
    struct Move {
        bool win;
        int stage, level, map;  // after the move
    };
    // Winning level 5 rolls over to level 1 of the next stage, map 5 to 6. The loss at stage 2
    // level 3 falls back to that stage's first level, map 8 to 6, not to map 1.
    const Move moves[] = {
        {true, 1, 1, 1}, {true, 1, 2, 2}, {true, 1, 3, 3}, {true, 1, 4, 4}, {true, 1, 5, 5},
        {true, 2, 1, 6}, {true, 2, 2, 7}, {true, 2, 3, 8}, {false, 2, 1, 6},
    };
    int map = 0;
    for (const Move& m : moves) {
        SCOPED_TRACE(fmt::format("to stage {} level {}", m.stage, m.level));
        GameManager& game = LoadGame();
        EXPECT_EQ(MapInScene(), map);
        // The saved map index and the total of levels passed are equal here because no move goes
        // past the last map, where the index would wrap.
        EXPECT_EQ(Utils::GetStage(), StageController::GetTotalLevelPass());
        // Taken before the move, since GameCompleted advances the saved stage and level. Numbers
        // are padded to three digits: the tutorial gives "stage_001_level_000_".
        const std::string played = fmt::format("stage_{:03}_level_{:03}_", StageController::GetCurrentStage(),
                                               StageController::GetCurrentLevel());
        gm::test::LogCapture log;
        if (m.win) {
            game.GameCompleted();
            EXPECT_TRUE(log.Contains("event=" + played + "win")) << "the win names the level just played";
        } else {
            // False skips the continue offer, so the loss is booked at once, even in stage 2.
            game.CheckAdsShowPopup(false);
            EXPECT_TRUE(log.Contains("event=" + played + "lose"));
        }
        ExpectProgress(m.stage, m.level, m.map);
        map = m.map;
    }
    LoadGame();
    EXPECT_EQ(MapInScene(), 6);
}

TEST_F(GameManagerTest, WinOpensTheEndPanelAfterItsDelayAndRefillsHealthOnlyAfterAStage) {
    struct Case {
        int level;
        float healthAfter;
        int stageAfter, levelAfter;
    };
    // Level 5 ends stage 2, so the player goes to stage 3 level 1 with health raised from 2 to 5.
    // Level 3 leads to level 4 of the same stage, and health stays at 2.
    for (const Case& c : {Case{5, 5.0f, 3, 1}, Case{3, 2.0f, 2, 4}}) {
        SCOPED_TRACE(fmt::format("win at level {}", c.level));
        // Stage 2 starts at map 6, so level n is map 5 + n.
        SetProgress(2, c.level, 5 + c.level);
        Utils::SetValueHealth(2);
        DataConfigFirebase::SetCurrentLevelPassFirebase(2);
        GameManager& game = LoadGame();
        Utils::SetLevelMarker(4);  // after the HUD's start, which clears it on map 10
        game.GameCompleted();
        EXPECT_EQ(game.gameStage, GameStage::GameCompleted);
        EXPECT_EQ(DataConfigFirebase::GetCurrentLevelPassFirebase(), 3);
        // Progress is saved within the GameCompleted call itself; only the panel and the refill
        // wait for time to pass.
        EXPECT_EQ(StageController::GetCurrentStage(), c.stageAfter);
        EXPECT_EQ(StageController::GetCurrentLevel(), c.levelAfter);

        // Still closed at 0.7 s and open at 0.8 s, so the delay lies between the two steps.
        Step(*scene, 0.7f);
        EXPECT_FALSE(Shown("Completed"));
        EXPECT_TRUE(Shown("Ingame"));
        Step(*scene, 0.1f);
        EXPECT_TRUE(Shown("Completed"));
        EXPECT_FALSE(Shown("Ingame"));
        EXPECT_FALSE(Shown("WaitContinue"));
        EXPECT_EQ(Label("Result"), "LEVEL COMPLETED!");
        EXPECT_EQ(Label("Caption"), "CONTINUE");
        // The 6 comes from "totalvalue" in the scene's UIController; a win counts every one of
        // them as down.
        EXPECT_EQ(Label("Count"), "ENEMIES 6/6");
        EXPECT_EQ(Utils::GetLevelMarker(), 5);
        EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 2) << "not refilled before 1 s";
        // Brings the total to 1.05 s, just past the refill's delay.
        Step(*scene, 0.25f);
        EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), c.healthAfter);
        EXPECT_EQ(GameLoads(), 0) << "the win screen's button reloads, not the controller";
    }
}

// Stage 3, level 4: the continue screen opens after 0.5 s even though the enemies set GameOver
// after the player's death; paying for the continue reloads the same level with full health.
TEST_F(GameManagerTest, ContinueIsOfferedFromStage2AndReplaysTheSameLevel) {
    SetProgress(3, 4, 14);
    Utils::SetValueHealth(0);
    GameManager& game = LoadGame();
    game.gameStage = GameStage::GameOver;
    game.CheckAdsShowPopup(true);
    EXPECT_EQ(game.gameStage, GameStage::WaitContinue);
    // The offer is already pending here; this late change of state must not cancel it.
    game.gameStage = GameStage::GameOver;
    // 0.45 s is short of the delay and the next step, at 0.55 s, is past it.
    Step(*scene, 0.45f);
    EXPECT_FALSE(Shown("WaitContinue"));
    Step(*scene, 0.1f);
    EXPECT_TRUE(Shown("WaitContinue"));
    EXPECT_FALSE(Shown("Ingame"));
    EXPECT_FALSE(Shown("Completed"));
    // Offering the continue changes no progress: the stage falls back only when the offer is
    // declined.
    ExpectProgress(3, 4, 14);

    gm::test::LogCapture log;
    game.GameContinue();
    EXPECT_EQ(game.gameStage, GameStage::Resum);
    EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 5);
    EXPECT_TRUE(log.Contains("event=click_btn_ads_continue"));
    // The reload is delayed as well: none requested after 0.05 s, exactly one after 0.15 s.
    Step(*scene, 0.05f);
    EXPECT_EQ(GameLoads(), 0);
    Step(*scene, 0.1f);
    EXPECT_EQ(GameLoads(), 1);
    ExpectProgress(3, 4, 14);
    EXPECT_EQ(MapInScene(), 14) << "the reloaded scene replays the level";
}

TEST_F(GameManagerTest, ADeathWithoutAContinueRestartsTheStageAfterTheFailureScreen) {
    struct Case {
        const char* name;
        int stage, level, map;
        // True asks for an offer, which stage 1 does not get; false stands for an offer already
        // declined.
        bool isCheckContinue;
        int mapAfter;
    };
    // The map afterwards is the first of the stage, (stage - 1) * 5 + 1: 1 for stage 1 and 11 for
    // stage 3. Dying in the tutorial also leads to map 1, so the tutorial is not replayed.
    const Case cases[] = {
        {"dying in the tutorial", 1, 0, 0, true, 1},
        {"dying in stage 1 is never offered a continue", 1, 3, 3, true, 1},
        {"declining the continue at stage 3 level 4", 3, 4, 14, false, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProgress(c.stage, c.level, c.map);
        Utils::SetValueHealth(0);
        GameManager& game = LoadGame();
        // Nine kills saved (spawned enemies among them), two of the six listed ones down.
        Utils::SetCountEnemyDead(9);
        // The first number is the enemies left: 4 of 6 remain, so the panel must show 6 - 4 = 2
        // down and not the 9 saved kills.
        UI::Instance()->SetBarFinish(4, 6);
        gm::test::LogCapture log;
        game.CheckAdsShowPopup(c.isCheckContinue);
        EXPECT_EQ(game.gameStage, GameStage::GameOver);
        // The event names the level the player died in, although the saved progress has already
        // moved to level 1 when it is checked.
        EXPECT_TRUE(log.Contains(fmt::format("event=stage_{:03}_level_{:03}_lose", c.stage, c.level)));
        ExpectProgress(c.stage, 1, c.mapAfter);
        // Health is full again right after the call, unlike a win, where the refill comes a second
        // later.
        EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 5);

        // 0.95 s and then 1.05 s enclose the failure screen's delay, which is longer than the win
        // screen's.
        Step(*scene, 0.95f);
        EXPECT_FALSE(Shown("Completed"));
        Step(*scene, 0.1f);
        EXPECT_TRUE(Shown("Completed"));
        EXPECT_FALSE(Shown("WaitContinue")) << "no continue offer";
        EXPECT_EQ(Label("Result"), "LEVEL FAILED!");
        EXPECT_EQ(Label("Caption"), "REPLAY");
        EXPECT_EQ(Label("Count"), "ENEMIES 2/6");
        EXPECT_EQ(Utils::GetLevelMarker(), 1);
        LoadGame();
        EXPECT_EQ(MapInScene(), c.mapAfter);
    }
}

TEST_F(GameManagerTest, BannerBackdropSpansTheTopFiftyPointsAndTheSafeAreaOffset) {
    struct Case {
        const char* name;
        int width, height;
        float dpi;
        std::optional<gm::Rect> safeArea;
        float anchorMinY;
    };
    // 50 points become 50 * dpi / 160 pixels. At 160 dpi that is 50 of 960, an anchor of about
    // 0.948. At 440 dpi it is 137.5, and with the safe area's y of 80 added, 217.5 of 2340 gives
    // about 0.907.
    const Case cases[] = {
        {"the headless screen", 540, 960, 160, std::nullopt, 1 - 50.0f / 960},
        {"a dense phone with a notch", 1080, 2340, 440, gm::Rect(0, 80, 1080, 2200), 1 - (137.5f + 80) / 2340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen is set up before LoadGame because the banner is laid out as the level starts.
        gm::Screen::SetResolution(c.width, c.height);
        gm::Screen::SetDpi(c.dpi);
        if (c.safeArea) gm::Screen::SetSafeArea(*c.safeArea);
        LoadGame();
        // The scene gives this banner other anchors, an offset of (5, 6) and a size of (70, 80),
        // so each value checked below had to be overwritten.
        auto* banner = scene->Find("/Canvas/Banner")->GetComponent<gm::RectTransform>();
        EXPECT_FLOAT_EQ(banner->anchorMin.x, 0);
        EXPECT_NEAR(banner->anchorMin.y, c.anchorMinY, 1e-6);
        EXPECT_EQ(banner->anchorMax, gm::Vec2(1, 1));
        EXPECT_EQ(banner->sizeDelta, gm::Vec2(0, 0));
        EXPECT_EQ(banner->anchoredPosition, gm::Vec2(0, 0));
    }
}

} // namespace
