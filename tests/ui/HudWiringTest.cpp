// The shipped "Game" scene wires the stick's direction arrow and the shop button's pulse and notify
// badge: the arrow shows only while the stick is pushed, the way it is pushed; the badge pops in on
// the first level of a later stage only.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "bosses/BossController.h"
#include "characters/ScaleObject.h"
#include "engine/anim/Animation.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "base/Utils.h"
#include "GameSceneTest.h"

using namespace gunman;

namespace {

class HudWiringTest : public GameSceneTest {
protected:
    void Load(int stage, int level) {
        Utils::SetStage(5 * (stage - 1) + level);
        gm::PlayerPrefs::SetString("stageData", "{\"stage\":" + std::to_string(stage) + ",\"level\":" + std::to_string(level) + "}");
        LoadGame();
    }
};

TEST_F(HudWiringTest, TheArrowShowsOnlyWhileTheStickIsPushedAndPointsItsWay) {
    Load(1, 3);
    gm::GameObject* arrow = scene->Find("/Canvas/Stick/Base/Arrow");
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->activeSelf());
    gm::EventSystem& events = scene->Service<gm::EventSystem>();
    const gm::Vec2 press = scene->Find("/Canvas/Stick")->GetComponent<gm::RectTransform>()->ScreenRect().center();
    events.PointerDown(0, press);
    Frames(1);
    events.PointerMove(0, press + gm::Vec2(0, 60));
    Frames(1);
    ASSERT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(arrow->transform().localEulerAngles().z, 90, 1) << "pushed up the screen";
    events.PointerMove(0, press + gm::Vec2(-60, 0));
    Frames(1);
    EXPECT_NEAR(arrow->transform().localEulerAngles().z, 180, 1);
    events.PointerUp(0, press + gm::Vec2(-60, 0));
    Frames(1);
    EXPECT_FALSE(arrow->activeSelf());
}

// A boss map names its boss on the bar, where it stays, and on the card that opens the fight; a map
// without a boss shows no card.
TEST_F(HudWiringTest, TheBossBarAndTheOpeningCardNameTheBoss) {
    Load(1, 5);
    Frames(2);
    auto text = [this](const char* path) { return scene->Find(path)->GetComponent<gm::Text>()->text; };
    EXPECT_EQ(text("/Canvas/PanelIngame/BarBoss/Stage"), "STONE GOLEM");
    EXPECT_EQ(text("/Canvas/PanelIngame/BossCard"), "STONE GOLEM");
    Load(1, 3);
    Frames(2);
    EXPECT_EQ(text("/Canvas/PanelIngame/BossCard"), "");
}

// The boss out of the view is pointed at from the screen's edge, the arrow turned its way; in view, or
// dead, it has no arrow.
TEST_F(HudWiringTest, AnArrowAtTheEdgePointsAtABossOutOfView) {
    Load(1, 5);
    Frames(2);
    auto* arrow = scene->Find("/Canvas/BossPointer")->GetComponent<gm::Image>();
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->enabled()) << "the golem stands in view at the start";
    auto* boss = scene->FindObjectOfType<BossController>();
    ASSERT_TRUE(boss);
    boss->SetEnabled(false);  // stands where it is put
    const gm::Vec3 player = scene->FindWithTag("Player")->transform().position();
    boss->transform().SetPosition(player + gm::Vec3(40, 0, 0));
    Frames(1);
    ASSERT_TRUE(arrow->enabled());
    const gm::Vec2 at = arrow->rectTransform()->ScreenRect().center();
    EXPECT_GT(at.x, gm::Screen::width() * 0.8f) << "at the right edge";
    EXPECT_LT(at.x, static_cast<float>(gm::Screen::width()));
    EXPECT_NEAR(std::fmod(arrow->transform().localEulerAngles().z + 360, 360), 270, 30) << "turned to point right";
    boss->isDead = true;
    Frames(1);
    EXPECT_FALSE(arrow->enabled());
}

TEST_F(HudWiringTest, TheShopButtonPulsesAndItsBadgePopsInOnTheFirstLevelOfALaterStage) {
    struct Case {
        int stage, level;
        bool badge;
    };
    for (const Case c : {Case{3, 1, true}, Case{3, 3, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " level " << c.level);
        Load(c.stage, c.level);
        gm::GameObject* button = scene->Find("/Canvas/PanelIngame/BtnShop");
        ASSERT_TRUE(button && button->GetComponent<ScaleObject>());
        auto* badge = scene->Find("/Canvas/PanelIngame/BtnShop/Notify")->GetComponent<gm::Animation>();
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->IsPlaying(ScaleObject::kNotifyClip), c.badge);
        Frames(90);
        EXPECT_NEAR(badge->transform().localScale().x, c.badge ? 1 : 0, 1e-3f) << "shown only when it popped in";
        EXPECT_LT(button->transform().localScale().x, 1) << "the pulse runs";
    }
}

} // namespace
