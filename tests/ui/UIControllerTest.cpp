// The end panel's earnings count: it waits half a second, climbs to the amount in one second and
// stops writing once its time is up.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/GameTestContent.h"
#include "ui/UIController.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

using gametest::Step;
using UIControllerTest = gm::test::EngineTest;

TEST_F(UIControllerTest, MoneyCountClimbsForOneSecondAndStopsAfterItsTime) {
    gm::Scene scene("hud");
    gm::Scene::SetActive(&scene);
    auto* hud = scene.CreateObject("Canvas")->AddComponent<UIController>();
    auto* label = scene.CreateObject("Earn")->AddComponent<gm::Text>();
    label->text = "-";
    hud->StartCoroutine(hud->MoneyPlusText(2.5f, label, 0, 40));

    Step(scene, 0.45f);
    EXPECT_EQ(label->text, "-") << "nothing for half a second";
    Step(scene, 0.1f);
    EXPECT_EQ(label->text.substr(0, 1), "+");
    EXPECT_LE(std::stoi(label->text.substr(1)), 4);
    Step(scene, 0.5f);
    int middle = std::stoi(label->text.substr(1));
    EXPECT_GT(middle, 12);
    EXPECT_LT(middle, 28);
    Step(scene, 0.5f);
    EXPECT_EQ(label->text, "+40");
    label->text = "-";
    Step(scene, 0.5f);
    EXPECT_EQ(label->text, "+40") << "still counting until 2.5 s";
    Step(scene, 1.0f);  // 2.55 s into the count
    label->text = "-";
    Step(scene, 0.2f);
    EXPECT_EQ(label->text, "-") << "stopped";
}

} // namespace
