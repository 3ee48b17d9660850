// The tiling that follows a node's scale and the scrolling picture.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/visual/MeshRenderer.h"
#include "game/GameTestContent.h"
#include "ui/GifTexture.h"
#include "ui/ScrollerTexture.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

// The scene is a member, so each test gets its own. Unloading it in TearDown destroys the test's
// nodes before the fixture goes away.
class TextureEffectsTest : public gm::test::EngineTest {
protected:
    void SetUp() override { gm::Scene::SetActive(&scene); }
    void TearDown() override { scene.UnloadSceneObjects(); }
    gm::Scene scene{"Game"};
};

TEST_F(TextureEffectsTest, TilingFollowsTheScaleOfTheMeasuredNode) {
    // The expected tiling is half the measured scale. The wall's (2, 3, 4) gives (1, 1.5), or 4 /
    // 2 = 2 on the second axis when z is used. With the parent's (2, 3) multiplied in, it is 2 × 2
    // / 2 = 2 and 3 × 3 / 2 = 4.5. The other node's (10, 1) gives (5, 0.5).
    const struct {
        const char* what;
        bool userZ, fixedY, ignoreParent, otherTarget;
        gm::Vec2 want;
    } cases[] = {
        {"defaults", false, false, false, false, {1, 1.5f}},
        {"z for the second axis", true, false, false, false, {1, 2}},
        {"second axis fixed", false, true, false, false, {1, 1}},
        {"times the parent's scale", false, false, true, false, {2, 4.5f}},
        {"another node measured", false, false, false, true, {5, 0.5f}},
    };
    for (const auto& c : cases) {
        gm::GameObject* parent = scene.CreateObject("Parent");
        parent->transform().SetLocalScale({2, 3, 1});
        gm::GameObject* wall = scene.CreateObject("Wall", &parent->transform());
        wall->transform().SetLocalScale({2, 3, 4});
        gm::GameObject* other = scene.CreateObject("Other");
        other->transform().SetLocalScale({10, 1, 1});
        auto* renderer = wall->AddComponent<gm::MeshRenderer>();
        auto* tiling = wall->AddComponent<GifTexture>();
        tiling->userZ = c.userZ;
        tiling->fixedY = c.fixedY;
        // Going by the expected values, setting this flag multiplies the parent's scale in; left
        // false, the parent has no effect.
        tiling->isIgnoreParent = c.ignoreParent;
        if (c.otherTarget) tiling->target = gm::Ref<gm::GameObject>(other);
        // The options must be set before this first tick, because the tiling is worked out once
        // and then kept.
        scene.Tick(1.0f / 60);
        EXPECT_NEAR(renderer->textureScale.x, c.want.x, 1e-5f) << c.what;
        EXPECT_NEAR(renderer->textureScale.y, c.want.y, 1e-5f) << c.what;
        // Computed once: a later change of scale leaves it.
        wall->transform().SetLocalScale({8, 8, 8});
        scene.Tick(1.0f / 60);
        EXPECT_NEAR(renderer->textureScale.x, c.want.x, 1e-5f) << c.what;
        scene.UnloadSceneObjects();
    }
}

TEST_F(TextureEffectsTest, ScrollingAdvancesBySpeedOverTenARepeatEachSecond) {
    gm::GameObject* belt = scene.CreateObject("Belt");
    auto* renderer = belt->AddComponent<gm::MeshRenderer>();
    auto* scroller = belt->AddComponent<ScrollerTexture>();
    // A speed of 10 is one repeat a second, so 0.25 s moves the texture by 0.25. The tolerance of
    // 0.02 is a little more than one frame at 60 a second.
    scroller->speeScroll = 10;
    gametest::Step(scene, 0.25f);
    EXPECT_NEAR(renderer->textureOffset.y, 0.25f, 0.02f);
    EXPECT_EQ(renderer->textureOffset.x, 0);
    // After 1.25 s in all, the offset wraps to 0.25 instead of growing without limit.
    gametest::Step(scene, 1.0f);
    EXPECT_NEAR(renderer->textureOffset.y, 0.25f, 0.02f) << "a whole repeat later it looks the same";
    // Both directions share one running offset. At 1.5 s it stands at 0.5, now written to x, while
    // y goes back to 0.
    scroller->isDirX = true;
    gametest::Step(scene, 0.25f);
    EXPECT_NEAR(renderer->textureOffset.x, 0.5f, 0.02f);
    EXPECT_EQ(renderer->textureOffset.y, 0);

    // On a node without a mesh renderer it does nothing.
    auto* lone = scene.CreateObject("Lone")->AddComponent<ScrollerTexture>();
    lone->speeScroll = 10;
    gametest::Step(scene, 0.1f);
    EXPECT_EQ(lone->Offset(), 0);
}

} // namespace
