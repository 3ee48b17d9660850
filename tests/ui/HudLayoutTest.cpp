// The in-game HUD of the shipped "Game" scene on phone screens and a wide desktop window: a compact
// bar at the top in which no two elements overlap, whatever the level's mode shows in the middle, and
// the stage caption and the hint fading once play has begun.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/ObjectPooling.h"
#include "GameSceneTest.h"

using namespace gunman;

namespace {

struct Display {
    int width, height;
};

class HudLayoutTest : public GameSceneTest, public ::testing::WithParamInterface<Display> {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        gm::Screen::SetResolution(GetParam().width, GetParam().height);
        LoadGame();
        Frames(1);
    }
    gm::GameObject* Node(const std::string& path) {
        gm::GameObject* o = scene->Find("/Canvas/PanelIngame/" + path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    gm::Rect RectOf(const std::string& path) {
        gm::GameObject* o = Node(path);
        return o ? o->GetComponent<gm::RectTransform>()->ScreenRect() : gm::Rect();
    }
    static bool Overlap(const gm::Rect& a, const gm::Rect& b) {
        return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f && b.yMin() < a.yMax() - 0.5f;
    }
};

TEST_P(HudLayoutTest, NoTwoElementsOfTheTopBarOverlap) {
    const std::vector<std::string> always = {"BtnSetting", "BtnRating", "Money", "EnemyCounter/Icon", "EnemyProgress", "Health",
                                             "BtnShop", "BarCurrentLevel", "BtnPromo"};
    // One of the mode bars shows in the middle, and the counter shows its number or the lift call.
    for (const char* bar : {"BarNormal", "BarBoss", "BarBoss/Health", "BarCollection"})
        for (const char* counter : {"EnemyCounter/Count", "EnemyCounter/Done"}) {
            std::vector<std::string> shown = always;
            shown.push_back(bar);
            shown.push_back(counter);
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const gm::Rect a = RectOf(shown[i]), b = RectOf(shown[j]);
                    EXPECT_FALSE(Overlap(a, b)) << shown[i] << " and " << shown[j] << " at " << GetParam().width << "x"
                                                << GetParam().height;
                }
        }
    // During play the bar stays in the top fifth of the screen, off the arena.
    for (const char* playing : {"BtnSetting", "BtnRating", "Money", "BarNormal", "EnemyCounter", "EnemyProgress", "Health"})
        EXPECT_GT(RectOf(playing).yMin(), GetParam().height * 0.78f) << playing;
}

TEST_P(HudLayoutTest, TheStageCaptionAndTheHintFadeOnceThePlayerMoves) {
    gm::Text* caption = Node("BarNormal/Stage")->GetComponent<gm::Text>();
    gm::Text* hint = Node("Hint")->GetComponent<gm::Text>();
    const float captionAlpha = caption->color.a, hintAlpha = hint->color.a;
    ASSERT_GT(captionAlpha, 0);
    Frames(120);
    EXPECT_EQ(caption->color.a, captionAlpha) << "before the first move both stay";
    EXPECT_EQ(hint->color.a, hintAlpha);
    GameManager::Instance()->gameStage = GameStage::Ready;
    Frames(40);
    EXPECT_EQ(hint->color.a, 0) << "the hint goes at once";
    EXPECT_EQ(caption->color.a, captionAlpha) << "the caption a moment later";
    Frames(150);
    EXPECT_EQ(caption->color.a, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest, ::testing::Values(Display{540, 960}, Display{1080, 1920}, Display{1280, 720}));

} // namespace
