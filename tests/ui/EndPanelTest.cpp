// The level-end panel of the shipped "Game" scene: when the doubling offer comes in, what the
// earnings line says before and after a doubling, the diamonds line of a boss's case, and the stars
// and the labelled enemy line after a failure.
#include <string>

#include <gtest/gtest.h>

#include "characters/Player.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "base/Utils.h"
#include "ui/GameCompleted.h"
#include "GameSceneTest.h"

using namespace gunman;

namespace {

class EndPanelTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Utils::SetStage(3);
        gm::PlayerPrefs::SetString("stageData", R"({"stage":1,"level":3})");
        LoadGame();
        game = GameManager::Instance();
        ASSERT_TRUE(game && Player::Instance());
    }
    // The panel opens for the stage as the game controller opens it.
    void Open(GameStage stage) {
        game->gameStage = stage;
        ui->OpenPopup(stage, 0);
        Frames(1);
        completed = ui->panelGameCompleted->GetComponent<GameCompleted>();
        ASSERT_TRUE(completed);
    }
    bool Shown(const std::string& name) const {
        gm::GameObject* o = scene->Find("/Canvas/PanelGameCompleted/" + name);
        return o && o->activeInHierarchy();
    }
    std::string Text(const std::string& name) const {
        return scene->Find("/Canvas/PanelGameCompleted/" + name)->GetComponent<gm::Text>()->text;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    GameManager* game = nullptr;
    GameCompleted* completed = nullptr;
};

TEST_F(EndPanelTest, TheDoublingOfferComesWithTheStarsAndTheLinesShowOnlyWhatWasEarned) {
    struct Case {
        int earned, diamonds;
    };
    for (const Case c : {Case{40, 0}, Case{0, 0}, Case{25, 4}}) {
        SCOPED_TRACE(testing::Message() << "earned " << c.earned << ", diamonds " << c.diamonds);
        LoadGame();
        game = GameManager::Instance();
        Player::Instance()->countEarnMoney = c.earned;
        if (c.diamonds) ui->AddEarnedDiamonds(c.diamonds);
        Open(GameStage::GameCompleted);
        float x2At = -1;
        for (int frame = 1; frame <= 72; ++frame) {  // 1.2 s after the panel opened
            if (x2At < 0 && Shown("BtnX2")) x2At = frame / 60.0f;
            Frames(1);
        }
        if (c.earned > 0) {
            EXPECT_NEAR(x2At, 1.0f, 1.5f / 60) << "with the stars in, not as the panel opens";
        } else {
            EXPECT_EQ(x2At, -1);
        }
        Seconds(1.5f);
        EXPECT_EQ(Shown("EarnMoney"), c.earned > 0) << "no \"+0\"";
        if (c.earned > 0) {
            EXPECT_EQ(Text("EarnMoney"), "+" + std::to_string(c.earned));
        }
        EXPECT_EQ(Shown("EarnDiamond"), c.diamonds > 0);
        if (c.diamonds) {
            EXPECT_EQ(Text("EarnDiamond"), "+" + std::to_string(c.diamonds));
        }
    }
}

TEST_F(EndPanelTest, ADoublingPaidWhileTheFirstCountRunsEndsOnTheDoubledAmount) {
    Player::Instance()->countEarnMoney = 40;
    Utils::AddMoney(100);
    Open(GameStage::GameCompleted);
    Seconds(1.2f);
    ASSERT_TRUE(Shown("BtnX2"));
    completed->OnBonusAdvert(AD_State::AD_REWARD_OK);
    EXPECT_EQ(Utils::GetTotalMoney(), 140);
    Seconds(3);
    EXPECT_EQ(Text("EarnMoney"), "+80") << "what was paid";
}

TEST_F(EndPanelTest, AfterAFailureTheStarsAndTheLineCountTheListedEnemiesKilled) {
    // Thirty-six kills saved, most of them spawned enemies; one of the sixteen listed ones is down.
    Utils::SetCountEnemyDead(36);
    ui->totalvalue = 16;
    ui->SetBarFinish(15, 16);
    Open(GameStage::GameOver);
    EXPECT_EQ(Text("CountEnemy"), "ENEMIES 1/16");
    Seconds(2);
    EXPECT_TRUE(Shown("Star1"));
    EXPECT_FALSE(Shown("Star2"));
    EXPECT_FALSE(Shown("Star3"));
}

} // namespace
