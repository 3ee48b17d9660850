// The HUD's own rules: the star count by the share of enemies killed, the remaining-enemy counter,
// the stage's level markers with their pointer, and the rating panel that opens by itself once.
#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameTestContent.h"
#include "base/Utils.h"
#include "ui/TitlePanel.h"
#include "ui/UIController.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

using gametest::Step;

// The star rule is checked as a plain function first; the other tests build a small HUD by hand
// through Make, drive it with saved values, direct calls and ticks, and look nodes up by their
// path under the canvas. Saved progress has to be in place before the canvas is activated, because
// the HUD sets up its level markers from it. What is checked without a tick must therefore come
// from that activation or from the call just made.
TEST(HudStarsTest, FollowTheShareOfEnemiesKilled) {
    struct Case {
        int killed, total, stars;
    };
    // The pairs close in on the limits: two stars begin between 0.3 and 0.4 of the enemies, three
    // between 0.7 and 0.8. A total of 0 gives three stars, where a share could not be worked out.
    for (const Case c : {Case{3, 10, 1}, Case{4, 10, 2}, Case{7, 10, 2}, Case{8, 10, 3}, Case{0, 0, 3}, Case{0, 4, 1}}) {
        SCOPED_TRACE(fmt::format("{} of {}", c.killed, c.total));
        EXPECT_EQ(UIController::StarsFor(c.killed, c.total), c.stars);
    }
}

// A HUD with the level bar (five slots: marker, number, pointer), the enemy counter (icon, count,
// the all-down note) and the rating panel, made for the saved progress set before it starts.
class HudTest : public gm::test::EngineTest {
protected:
    void SetUp() override { gm::Scene::SetActive(&scene); }
    void TearDown() override { scene.UnloadSceneObjects(); }
    // A null parent puts the node at the root of the scene.
    gm::GameObject* Node(const std::string& name, gm::GameObject* parent, bool active = true) {
        gm::GameObject* o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
        o->AddComponent<gm::RectTransform>();
        o->SetActive(active);
        return o;
    }
    UIController& Make(int stage, int level, int map) {
        // Doubled braces are fmt's escape for single ones, so stage 2, level 1 is saved as
        // {"stage":2,"level":1}.
        gm::PlayerPrefs::SetString("stageData", fmt::format(R"({{"stage":{},"level":{}}})", stage, level));
        Utils::SetStage(map);
        gm::GameObject* canvas = scene.CreateObject("Canvas");
        // The canvas stays inactive while it is wired, so the controller does not wake with its
        // references half filled; activating it at the end starts it with everything in place.
        canvas->SetActive(false);
        hud = canvas->AddComponent<UIController>();
        gm::GameObject* bar = Node("Bar", canvas);
        for (int i = 0; i < 5; ++i) {
            gm::GameObject* slot = Node(fmt::format("Level{}", i + 1), bar);
            // Marker and pointer begin hidden, so a test that finds them active knows that the HUD
            // switched them on.
            gm::GameObject* marker = Node("Marker", slot, false);
            marker->AddComponent<gm::Image>();
            Node("Number", slot);
            Node("Pointer", slot, false);
            hud->currentLevel.emplace_back(marker);
        }
        hud->slider = Node("Fill", bar)->AddComponent<gm::Image>();
        hud->grayIcon = gm::Sprite("UI/Gray");
        gm::GameObject* counter = Node("Counter", canvas);
        Node("Icon", counter);
        hud->txt_countEnemyIngame = Node("Count", counter)->AddComponent<gm::Text>();
        Node("Done", counter, false);
        hud->bar_Finish = Node("EnemyBar", canvas)->AddComponent<gm::Slider>();
        hud->panelRating = Node("Rating", canvas, false);
        canvas->SetActive(true);
        return *hud;
    }
    // Reads the node's own switch, not its parents', so a node under a hidden parent can still
    // count as shown.
    bool Shown(const std::string& path) const { return scene.Find("/Canvas/" + path)->activeSelf(); }
    gm::Image& Marker(int i) const { return *hud->currentLevel[i].Get()->GetComponent<gm::Image>(); }

    gm::Scene scene{"Game"};
    UIController* hud = nullptr;
};

TEST_F(HudTest, TheCounterBarAndStarsFollowTheListedEnemiesAndDoneShowsOnlyWhenNoneIsLeft) {
    UIController& ui = Make(1, 2, 2);
    struct Case {
        int kills;  // the saved count: trap kills and spawned enemies count there too
        int alive;  // listed enemies still alive, of five
        const char* text;
        bool done;
        int stars;
    };
    // The saved kills and the listed enemies disagree in most rows on purpose. In the second, nine
    // kills are saved but 5 - 4 = 1 listed enemy is down: a share of 0.2, hence one star and a bar
    // one fifth full.
    const Case cases[] = {{3, 2, "2", false, 2},
                          {9, 4, "4", false, 1},  // nine saved kills, most of them spawned: one listed down
                          {5, 1, "1", false, 3},
                          {4, 0, "0", true, 3},
                          {7, 0, "0", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Utils::SetCountEnemyDead(c.kills);
        ui.SetBarFinish(c.alive, 5);
        EXPECT_EQ(ui.txt_countEnemyIngame.Get()->text, c.text);
        EXPECT_EQ(Shown("Counter/Count"), !c.done);
        EXPECT_EQ(Shown("Counter/Done"), c.done);
        EXPECT_EQ(ui.countStar, c.stars) << "stars by the listed enemies killed";
        EXPECT_FLOAT_EQ(ui.bar_Finish.Get()->normalizedValue(), (5 - c.alive) / 5.0f) << "the bar fills with them";
    }
}

TEST_F(HudTest, OnACollectionMapTheCounterShowsTheCasesLeftThenTheLift) {
    UIController& ui = Make(1, 4, 4);
    ui.UpdateUIGameMode(GameMode::Collection);
    // Collection progress comes in through this call as cases left and total; SetBarFinish is not
    // used in this test.
    ui.SetCasesLeft(6, 6);
    EXPECT_EQ(ui.txt_countEnemyIngame.Get()->text, "6");
    EXPECT_TRUE(Shown("Counter/Count"));
    EXPECT_FALSE(Shown("EnemyBar")) << "no enemies to count";
    ui.SetCasesLeft(1, 6);
    EXPECT_EQ(ui.txt_countEnemyIngame.Get()->text, "1");
    // At zero the number gives way to the Done note, as it does when no enemy is left.
    ui.SetCasesLeft(0, 6);
    EXPECT_FALSE(Shown("Counter/Count"));
    EXPECT_TRUE(Shown("Counter/Done"));
    EXPECT_EQ(ui.countStar, 3);
}

TEST_F(HudTest, LevelOneMarksTheFirstSlotAndGreysTheRest) {
    Utils::SetShowPopupRating(1);  // the rating panel, which would stop the pointer's bob, was seen before
    Make(2, 1, 6);
    EXPECT_TRUE(Shown("Bar/Level1/Pointer"));
    // This is the pointer's resting place, read before any frame has run; half a second later it
    // is expected about 20 units higher.
    EXPECT_EQ(scene.Find("/Canvas/Bar/Level1/Pointer")->GetComponent<gm::RectTransform>()->anchoredPosition, gm::Vec2(0, 40));
    EXPECT_TRUE(Shown("Bar/Level1/Marker"));
    EXPECT_NE(Marker(0).sprite, gm::Sprite("UI/Gray"));
    for (int i : {1, 2, 3, 4}) {
        EXPECT_TRUE(hud->currentLevel[i].Get()->activeSelf()) << i << ": every slot is drawn alike";
        EXPECT_EQ(Marker(i).sprite, gm::Sprite("UI/Gray")) << i;
    }
    EXPECT_FALSE(Shown("Bar/Level2/Pointer"));
    // The fill is the level over six, not over the five slots, so even level 5 leaves the bar
    // short of full at 5/6.
    EXPECT_FLOAT_EQ(hud->slider.Get()->fillAmount(), 1.0f / 6);
    Step(scene, 0.5f);
    EXPECT_NEAR(scene.Find("/Canvas/Bar/Level1/Pointer")->GetComponent<gm::RectTransform>()->anchoredPosition.y, 60, 0.5f)
        << "the pointer bobs up";
}

TEST_F(HudTest, LevelFiveMarksTheLastSlotAndEveryOneBefore) {
    Make(2, 5, 10);
    EXPECT_TRUE(Shown("Bar/Level5/Pointer"));
    for (int i : {0, 1, 2, 3, 4}) {
        EXPECT_TRUE(hud->currentLevel[i].Get()->activeSelf()) << i;
        // Markers up to and including the current level keep their own sprite; only later ones get
        // grayIcon, and at level 5 there are none.
        EXPECT_NE(Marker(i).sprite, gm::Sprite("UI/Gray")) << i << ": played, in colour";
    }
    EXPECT_FLOAT_EQ(hud->slider.Get()->fillAmount(), 5.0f / 6);
    EXPECT_EQ(Utils::GetLevelMarker(), 0) << "map 10 ends a stage of markers";
}

TEST_F(HudTest, TheTutorialHasNoMarkers) {
    // Level 0 comes before the first slot, so the markers stay hidden as Make created them.
    Make(1, 0, 0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(hud->currentLevel[i].Get()->activeSelf()) << i;
}

TEST_F(HudTest, TheRatingPanelOpensByItselfOnceAtSixLevelsPassed) {
    UIController& ui = Make(2, 1, 6);  // six levels passed: the tutorial and stage 1
    // The first tick opens the panel and saves that it was shown; the time scale is checked after
    // one more tick.
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(Shown("Rating"));
    EXPECT_EQ(Utils::GetShowPopupRating(), 1);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(gm::Time::timeScale(), 0) << "play stands still under the panel";
    // The panel is closed directly, without telling the controller, which has to see it on the
    // next tick and let time run again.
    ui.panelRating.Get()->SetActive(false);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(gm::Time::timeScale(), 1) << "and goes on once it is closed";
    ui.panelRating.Get()->SetActive(true);
    scene.Tick(1.0f / 60);
    // Unloading also removes the first canvas, so that the paths used after the second Make lead
    // to the new one.
    scene.UnloadSceneObjects();
    EXPECT_EQ(gm::Time::timeScale(), 1) << "a scene that goes with the panel open does not leave the game stopped";
    // Make does not reset the saved mark that the panel was shown, so this HUD starts with it
    // already at 1.
    Make(2, 1, 6);
    EXPECT_FALSE(Shown("Rating")) << "once only";
}

// Under the title the rating would take the keys' focus from PLAY: it opens once the title is passed.
TEST_F(HudTest, TheRatingPanelWaitsForTheTitleToBePassed) {
    gm::GameObject* card = Node("Title", nullptr);
    auto* title = scene.CreateObject("TitleHost")->AddComponent<TitlePanel>();
    title->panel = card;
    // The title is already in the scene when the HUD is activated, so the HUD meets it from its
    // first frame.
    Make(2, 1, 6);
    // Half a second is far longer than the single tick that opens the panel when no title is up.
    Step(scene, 0.5f);
    EXPECT_FALSE(Shown("Rating"));
    EXPECT_EQ(Utils::GetShowPopupRating(), 0) << "not counted as shown while it waits";
    title->Play();
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(Shown("Rating"));
    EXPECT_EQ(Utils::GetShowPopupRating(), 1);
}

} // namespace
