// The bot in a small "Game" scene, seen only through what it does with the stick and the buttons:
// which way it pushes, when it flicks, and how it gets past the end screens.
#include <memory>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/Bot.h"
#include "characters/Player.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "characters/EnemyKnifeController.h"
#include "characters/Joystick.h"
#include "characters/MoneyCase.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"
#include "game/GameTestContent.h"
#include "base/Utils.h"
#include "ui/UIController.h"

using namespace gunman;

namespace {

// Player (z -40) and enemy (z -20) share x 0, so tests place things by their offset from (0, 0,
// -40). Wait and End start inactive and a test switches on the one it needs. X2 and Continue also
// start inactive, and no test activates them itself, so that is left to the code the scene runs.
// Component paths such as Wait/Yes must match the object names.
constexpr const char* kGameScene = R"({ "name": "Game", "objects": [
  { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
  { "name": "Player", "position": [0, 0, -40], "components": [ { "type": "PlayerController", "fovDistance": 10, "maxValue": 5 } ] },
  { "name": "Enemy", "tag": "Enemy", "position": [0, 0, -20], "components": [ { "type": "EnemyShooterController" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "UIController", "panelIngame": "Ingame", "panelWaitContinue": "Wait", "panelGameCompleted": "End" } ],
    "children": [
      { "name": "Ingame", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
        "children": [
          { "name": "Stick",
            "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0] },
                            { "type": "Image", "color": [1, 1, 1, 0] },
                            { "type": "Joystick", "background": "Ingame/Stick/Base", "handle": "Ingame/Stick/Base/Handle" } ],
            "children": [ { "name": "Base", "components": [ { "type": "RectTransform" } ],
                            "children": [ { "name": "Handle", "components": [ { "type": "RectTransform" } ] } ] } ] } ] },
      { "name": "Wait", "active": false,
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                        { "type": "GameWaitContinue", "btnContinue": "Wait/Yes", "btnNoThask": "Wait/No" } ],
        "children": [
          { "name": "Yes", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 100] },
                                           { "type": "Image" }, { "type": "Button" } ] },
          { "name": "No", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [300, 100] },
                                          { "type": "Image" }, { "type": "Button" } ] } ] },
      { "name": "End", "active": false,
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                        { "type": "GameCompleted", "btnContinue": "End/Continue", "btnBonusMoney": "End/X2" } ],
        "children": [
          { "name": "X2", "active": false,
            "components": [ { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [300, 100] },
                            { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Continue", "active": false,
            "components": [ { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 100] },
                            { "type": "Image" }, { "type": "Button" } ] } ] } ] } ] })";

class BotTest : public ::testing::Test {
protected:
    // The content has to be installed before LoadInto can find scenes/Game.json. If the load
    // fails, the fatal assertion ends SetUp and gtest skips the test body, so no test runs on a
    // half-built scene.
    void SetUp() override {
        content.Write("scenes/Game.json", kGameScene);
        // Doubled braces are fmt's escape for single ones: n = 2 writes {"name": "Map 2"} into
        // Stage 2.json.
        for (int n = 0; n <= 2; ++n)
            content.Write(fmt::format("resources/Level/Stage {}.json", n), fmt::format(R"({{"name": "Map {}"}})", n));
        content.Install();
        GameManager::isFirstLoad = false;
        scene = std::make_unique<gm::Scene>("Game");
        gm::Scene::SetActive(scene.get());
        ASSERT_TRUE(gm::SceneManager::LoadInto(*scene, "Game"));
        scene->Tick(1.0f / 60);
    }
    void TearDown() override { scene.reset(); }

    // The bot looks and touches, then the frame runs.
    void Frame() {
        bot.Update(*scene);
        scene->Tick(1.0f / 60);
    }
    // Half a frame is added before the cast so that a product just under a whole number does not
    // lose a frame: 0.5 s gives 30 frames. The time is an upper limit, because the loop ends as
    // soon as the bot has finished.
    void Run(float seconds) {
        for (int i = static_cast<int>(seconds * 60 + 0.5f); i > 0 && !bot.finished(); --i) Frame();
    }
    // Each of these looks its object up anew, since a continue tap loads a level. Enemy() may be
    // called only while the enemy exists; tests that destroy it do not ask for it again.
    Joystick& Stick() { return *scene->FindObjectOfType<Joystick>(); }
    gm::GameObject& Enemy() { return *scene->Find("/Enemy"); }
    GameManager& Game() { return *GameManager::Instance(); }

    gametest::GameTestContent content;
    std::unique_ptr<gm::Scene> scene;
    // The seed is 7, and the run ends at map 1, so loading that map after a win on map 0 is what
    // makes finished() true.
    Bot bot{7, BotRun(0, 1, 5)};
};

TEST_F(BotTest, PushesTheStickTowardsAFarEnemyAndBacksOffFromAClose) {
    Frame();
    ASSERT_TRUE(Stick().IsHeld()) << "a finger on the stick";
    // Far up the screen: the stick's y is the world's z.
    EXPECT_GT(Stick().direction.y, 90);
    EXPECT_LT(std::abs(Stick().direction.x), 10);

    Enemy().transform().SetPosition(gm::Vec3(25, 0, -40));
    Frame();
    EXPECT_GT(Stick().direction.x, 90);

    // About two units in front of the player, still on the +z side: the same bearing as at the
    // start must now give a negative y.
    Enemy().transform().SetPosition(gm::Vec3(0, 0, -38));
    Frame();
    EXPECT_LT(Stick().direction.y, -50) << "too close: it backs away";
}

TEST_F(BotTest, FlicksAwayFromABladeAtArmsLength) {
    scene->Destroy(&Enemy());
    Frame();
    gm::GameObject* knife = scene->CreateObject("Knife");
    knife->tag = "Enemy";
    knife->transform().SetPosition(gm::Vec3(0, 0, -39));
    knife->AddComponent<EnemyKnifeController>();
    bool flicked = false;
    for (int i = 0; i < 4 && !flicked; ++i) {
        // Read before the frame, because once isDash shows, the stick may no longer hold the pull
        // that led to the flick. The blade is on the +z side, so the pull has to be towards -y.
        const gm::Vec2 aimed = Stick().direction;
        Frame();
        if (Stick().isDash) {
            flicked = true;
            EXPECT_LT(aimed.y, -90) << "the flick goes away from the blade";
        }
    }
    EXPECT_TRUE(flicked);
    Frame();
    EXPECT_TRUE(Stick().IsHeld()) << "and the finger comes back to the stick";
}

// A person's thumb answers a blade at arm's length a moment late, or not at all: the lower skills
// never flick within their lateness, and over a few seeds they flick after it or miss the dash.
TEST_F(BotTest, LowerSkillsFlickFromABladeLateOrNotAtAll) {
    scene->Destroy(&Enemy());
    Frame();
    for (const char* name : {"average", "novice"}) {
        const BotSkill skill = *BotSkill::Named(name);
        int late = 0, missed = 0;
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            // A new bot for each seed carries nothing over from the last blade. The fixture's own
            // bot made only the opening frame and is not updated again here.
            Bot slow(seed, BotRun(0, 1, 5), skill);
            gm::GameObject* knife = scene->CreateObject("Knife");
            knife->tag = "Enemy";
            knife->transform().SetPosition(gm::Vec3(0, 0, -39));
            knife->AddComponent<EnemyKnifeController>();
            int flickedAt = -1;
            for (int i = 0; i < 40 && flickedAt < 0; ++i) {
                slow.Update(*scene);
                scene->Tick(1.0f / 60);
                if (Stick().isDash) flickedAt = i;
            }
            // dashLateSeconds is turned into frames to compare it with the loop index: a lateness
            // of 0.2 s would be 12 frames, so a flick at frame 11 would fail. A miss stays at -1,
            // passes here and is counted on the next line.
            EXPECT_TRUE(flickedAt < 0 || flickedAt >= skill.dashLateSeconds * 60) << name << " seed " << seed << " at " << flickedAt;
            (flickedAt < 0 ? missed : late)++;
            scene->Destroy(knife);
            for (int i = 0; i < 10; ++i) scene->Tick(1.0f / 60);
            // A dash moves the player, so it is put back one unit from where the next knife
            // appears; otherwise each seed would start from a different distance.
            scene->Find("/Player")->transform().SetPosition(gm::Vec3(0, 0, -40));
        }
        EXPECT_GT(late, 0) << name << ": a late dash is still a dash";
        EXPECT_GT(missed, 0) << name << ": and some are never made";
    }
}

// Each loss of health is put down to what was at hand when it came: a trap touching the player, else
// the nearest enemy alive (a shot from afar); the level's record sums them.
TEST_F(BotTest, EachLossOfHealthIsPutDownToWhatWasAtHand) {
    LevelWatch watch(BotRun(0, -1, 5));
    bool loaded = false;
    Utils::SetValueHealth(5);
    // The first look takes health 5 as the starting point, so later looks see 4 and 3.5 as losses
    // of 1 and 0.5. These values are exact in binary, which lets the sums be compared with ==.
    ASSERT_TRUE(watch.Look(*scene, loaded));
    gm::GameObject* saw = scene->CreateObject("Saw (2)");
    saw->tag = "Obstacle";
    saw->transform().SetPosition(gm::Vec3(0.8f, 0, -40));
    // The box reaches from 0.55 to 1.05 on x, close enough to touch the player at x 0. After each
    // move a tick runs before the look, so that the look meets the saw in its new place.
    saw->AddComponent<gm::BoxCollider>()->size = gm::Vec3(0.5f);
    scene->Tick(1.0f / 60);
    Utils::SetValueHealth(4);
    watch.Look(*scene, loaded);
    saw->transform().SetPosition(gm::Vec3(30, 0, -40));
    scene->Tick(1.0f / 60);
    Utils::SetValueHealth(3.5f);
    watch.Look(*scene, loaded);
    const LevelAttempt& a = watch.run().attempts().back();
    // The copy number is dropped from the name: "Saw (2)" is booked as "trap Saw". The second loss
    // came with the saw at x 30, so it falls to the enemy 20 units off.
    EXPECT_EQ(a.damageBySource, (std::map<std::string, float>{{"trap Saw", 1.0f}, {"Enemy", 0.5f}}));
    EXPECT_EQ(a.damageTaken, 1.5f);
}

TEST_F(BotTest, WalksIntoAClosedMoneyCaseOnceTheFightIsOver) {
    gm::GameObject* moneyCase = scene->CreateObject("Case");
    moneyCase->transform().SetPosition(gm::Vec3(12, 0, -40));
    moneyCase->AddComponent<MoneyCase>();
    Frame();
    EXPECT_GT(Stick().direction.y, 90) << "an enemy is left: the fight comes first";
    scene->Destroy(&Enemy());
    Frame();
    Frame();
    EXPECT_GT(Stick().direction.x, 90) << "then the case, off to the side";
}

// Hurt, it takes a heart as a careful player does: mid-fight only a near one when one more blow could
// end it, and any once the fight is over; at full health it leaves them.
TEST_F(BotTest, TakesAHeartWhenHurtNearOneMidFightAnyOnceTheFightIsOver) {
    gm::GameObject* heart = scene->CreateObject("Heart");
    heart->tag = "ItemHealth";
    struct Case {
        float health;
        bool fight;
        float heartX;
        bool takesIt;
    };
    // The heart is on the -x side throughout, so a push below -90 on x means it is the goal. In a
    // fight the heart at 4 units is left at health 3 and taken at 2, while one at 12 units is left
    // even at 2. With the fight over, health 4 is enough to fetch the far one.
    for (Case c : {Case{5, true, -4, false}, Case{3, true, -4, false}, Case{2, true, -4, true}, Case{2, true, -12, false},
                   Case{4, false, -12, true}, Case{5, false, -12, false}}) {
        SCOPED_TRACE(fmt::format("health {}, {}, heart at x {}", c.health, c.fight ? "fighting" : "fight over", c.heartX));
        Utils::SetValueHealth(c.health);
        heart->transform().SetPosition(gm::Vec3(c.heartX, 0, -40));
        // Switched off rather than destroyed, so that Enemy() still finds it in the next case.
        Enemy().SetActive(c.fight);
        Frame();
        Frame();
        if (c.takesIt) EXPECT_LT(Stick().direction.x, -90) << "off to the heart";
        else EXPECT_GT(Stick().direction.x, -90) << "not to the heart";
    }
}

TEST_F(BotTest, TapsContinueAfterAWinAndStopsAtTheMapItWasToldOf) {
    Frame();
    Game().gameStage = GameStage::GameCompleted;
    Utils::SetStage(1);  // as the walk into the lift does
    scene->Find("/Canvas/End")->SetActive(true);
    Run(0.5f);
    EXPECT_FALSE(Stick().IsHeld()) << "hands off the stick once the level is over";
    Run(2);
    ASSERT_TRUE(bot.finished()) << "the continue tap loads map 1, where the run was told to end";
    EXPECT_FALSE(bot.outOfAttempts());
    ASSERT_EQ(bot.run().attempts().size(), 1u);
    EXPECT_EQ(bot.run().attempts()[0].result, "won");
    // The attempt keeps the map it was played on, although the stored stage was already 1 before
    // the tap.
    EXPECT_EQ(bot.run().attempts()[0].map, 0);
}

TEST_F(BotTest, ACoveredButtonIsNotPressedUntilItCanBeReached) {
    Frame();
    Game().gameStage = GameStage::GameCompleted;
    Utils::SetStage(1);
    gm::GameObject* end = scene->Find("/Canvas/End");
    end->SetActive(true);
    // A picture over the continue button, as a stray panel would lie over it.
    gm::GameObject* cover = scene->CreateObject("Cover", &end->transform());
    // The cover spans 400 by 160 around the same centre as the 300 by 100 continue button, so no
    // edge of the button is left free.
    auto* rect = cover->AddComponent<gm::RectTransform>();
    rect->anchoredPosition = gm::Vec2(0, -200);
    rect->sizeDelta = gm::Vec2(400, 160);
    cover->AddComponent<gm::Image>();
    // Longer than the 2.5 s in which the test above gets the uncovered button pressed, so not
    // finishing is down to the cover.
    Run(4);
    EXPECT_FALSE(bot.finished()) << "a finger cannot reach the button under the picture";
    scene->Destroy(cover);
    Run(2);
    EXPECT_TRUE(bot.finished()) << "once it is uncovered the tap goes through";
}

TEST_F(BotTest, TriesTheContinueOfferThenDeclines) {
    Frame();
    Game().gameStage = GameStage::WaitContinue;
    scene->Find("/Canvas/Wait")->SetActive(true);
    Run(2);
    EXPECT_EQ(Game().gameStage, GameStage::WaitContinue) << "no advert: the offer stays up";
    Run(1.5f);
    EXPECT_EQ(Game().gameStage, GameStage::GameOver) << "declined";
    EXPECT_FALSE(scene->Find("/Canvas/Wait")->activeSelf());
}

TEST_F(BotTest, TakesTheDoubledRewardOnEverySecondWinThatOffersIt) {
    // This run ends at map 4, so the loads after the three wins do not finish the bot, and one bot
    // lives through all three offers.
    Bot player{7, BotRun(0, 4, 5)};
    int bonusTaps = 0;
    for (int win = 1; win <= 3; ++win) {
        SCOPED_TRACE(win);
        player.Update(*scene);
        scene->Tick(1.0f / 60);
        GameManager& game = Game();
        // A level load brings a new GameManager, so a changed handle shows that the continue went
        // through.
        const gm::ObjectId level = game.Handle();
        Player::Instance()->countEarnMoney = 10;
        game.gameStage = GameStage::GameCompleted;
        Utils::SetStage(win);
        scene->Find("/Canvas/End")->SetActive(true);
        scene->Find("/Canvas/End/X2")->GetComponent<gm::Button>()->onClick.Add(&game, [&] { ++bonusTaps; });
        // Until the continue loads the next level.
        for (int frame = 0; frame < 60 * 10 && GameManager::Instance() && GameManager::Instance()->Handle() == level; ++frame) {
            player.Update(*scene);
            scene->Tick(1.0f / 60);
        }
        ASSERT_NE(GameManager::Instance()->Handle(), level) << "the bot went on";
        // Integer division gives the running total: 0 after the first win, 1 after the second and
        // still 1 after the third.
        EXPECT_EQ(bonusTaps, win / 2) << "the second offer is taken, the first and third are not";
    }
}

} // namespace
