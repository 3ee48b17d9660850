// The HUD's hearts follow the player's health bar, and a loss flashes the screen's edge red for a moment.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "ui/HudHealth.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

using HudHealthTest = gm::test::EngineTest;

// A bar image, an edge image and five heart images are wired to a HudHealth by hand, then the
// bar's fill is changed and the scene stepped to see what the hearts and the edge do. The
// component is told nothing directly: it has to notice the new fill during a tick, so every change
// is followed by at least one step.
TEST_F(HudHealthTest, HeartsFollowTheBarAndALossFlashesTheEdge) {
    gm::Scene scene("HudHealthTest");
    gm::Scene::SetActive(&scene);
    auto* bar = scene.CreateObject("Bar")->AddComponent<gm::Image>();
    auto* edge = scene.CreateObject("Edge")->AddComponent<gm::Image>();
    auto* hud = scene.CreateObject("Health")->AddComponent<HudHealth>();
    hud->source = bar;
    hud->edgeFlash = edge;
    hud->full = gm::Sprite("UI/Heart");
    hud->empty = gm::Sprite("UI/HeartEmpty");
    std::vector<gm::Image*> hearts;
    for (int i = 0; i < 5; ++i) {
        hearts.push_back(scene.CreateObject("Heart")->AddComponent<gm::Image>());
        hud->hearts.push_back(hearts.back());
    }
    auto full = [&] {
        int n = 0;
        // The comparison adds 1 for a heart showing the full picture and 0 for any other.
        for (gm::Image* h : hearts) n += h->sprite.name == "UI/Heart";
        return n;
    };
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) scene.Tick(1.0f / 60);
    };

    // The starting fill must not count as a loss, so the edge is still clear here.
    step(2);
    EXPECT_EQ(full(), 5);
    EXPECT_EQ(edge->color.a, 0);

    bar->SetFillAmount(0.6f);  // 3 of 5
    step(1);
    EXPECT_EQ(full(), 3);
    // Hearts empty from the end of the list: with three left, index 2 is the last full one and
    // index 3 the first empty one.
    EXPECT_EQ(hearts[2]->sprite.name, "UI/Heart");
    EXPECT_EQ(hearts[3]->sprite.name, "UI/HeartEmpty");
    EXPECT_GT(edge->color.a, 0.5f) << "a loss flashes the edge";
    // 40 frames are two thirds of a second.
    step(40);
    EXPECT_EQ(edge->color.a, 0) << "and the flash is gone well within a second";

    bar->SetFillAmount(1);  // a pick-up: no flash
    step(1);
    EXPECT_EQ(full(), 5);
    EXPECT_EQ(edge->color.a, 0);
    bar->SetFillAmount(0);
    step(1);
    EXPECT_EQ(full(), 0);
}

} // namespace
