// The camera rig's three ways of following: fixed framing before play, a smooth trail during play,
// and the sideways glide to the player after a win; and that it follows after every LateUpdate.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "characters/CameraController.h"
#include "engine/ui/Screen.h"
#include "engine/visual/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/GameManager.h"
#include "game/GameTestContent.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

// Loads small JSON scenes with a game manager, a player, a target and a camera rig, then moves the
// target, sets gameStage by hand and checks where the rig stands after each tick. The stage
// selects the way of following, so a test changes it to reach the mode it wants. Most tests share
// this scene, which has no floor and no camera; the framing test builds its own with FloorScene,
// one for each floor width. Content has to be written and installed before a scene is loaded from
// it.
constexpr const char* kCameraScene = R"({ "name": "Game", "objects": [
  { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
  { "name": "Player", "position": [5, 0, -40], "components": [ { "type": "PlayerController" } ] },
  { "name": "Target", "position": [0, 0, -40] },
  { "name": "Rig", "position": [1, 3, -50],
    "components": [ { "type": "CameraController", "Target": "/Target", "SmoothFollow": 0.15, "m_Offset": [0, 2, -4.5] } ] } ] })";

// The rig with its camera over a floor of the given width (x from -w/2 to w/2) and a target near
// its right wall.
std::string FloorScene(float width) {
    // The floor box is 0.5 thick and centred at y -0.25, so its top lies at y 0. It is 40 deep
    // around z -30 and so covers z -50 to -10, which holds both target positions, -40 and -30.
    return R"({ "name": "Game", "objects": [
  { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
  { "name": "Player", "position": [0, 0, -40], "components": [ { "type": "PlayerController" } ] },
  { "name": "Floor", "tag": "Ground", "position": [0, -0.25, -30], "components": [ { "type": "BoxCollider", "size": [)" +
           std::to_string(width) + R"(, 0.5, 40] } ] },
  { "name": "Target", "position": [0, 0, -40] },
  { "name": "Rig", "position": [0, 0, -35.5],
    "children": [ { "name": "Eye", "tag": "MainCamera", "position": [0, 16, -9], "rotation": [60, 0, 0],
                    "components": [ { "type": "Camera", "fieldOfView": 75 } ] } ],
    "components": [ { "type": "CameraController", "Target": "/Target", "SmoothFollow": 0.15, "m_Offset": [0, 0, 4.5] } ] } ] })";
}

// Moves its node in LateUpdate. Added after the rig exists, so its LateUpdate runs after any of the rig's.
class LateMover : public gm::Component {
public:
    // Zero until a test sets it, so adding the component moves nothing by itself.
    gm::Vec3 step{0};
    void LateUpdate() override { transform().SetPosition(transform().position() + step); }
};

class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("scenes/Game.json", kCameraScene);
        content.Write("resources/Level/Stage 0.json", R"({"name": "Map 0"})");
        content.Install();
        // A static that outlives a single test, so it is set again before each load.
        GameManager::isFirstLoad = false;
        scene = std::make_unique<gm::Scene>("Game");
        gm::Scene::SetActive(scene.get());
        // A failed assertion leaves SetUp at once with rig and target still null; GoogleTest then
        // skips the test body.
        ASSERT_TRUE(gm::SceneManager::LoadInto(*scene, "Game"));
        game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
        rig = &scene->Find("/Rig")->transform();
        target = &scene->Find("/Target")->transform();
    }
    // Ends the scene while its content still exists. game, rig and target point into it and must
    // not be used afterwards.
    void TearDown() override { scene.reset(); }
    void Frame() { scene->Tick(1.0f / 60); }

    gametest::GameTestContent content;
    std::unique_ptr<gm::Scene> scene;
    GameManager* game = nullptr;
    gm::Transform* rig = nullptr;
    gm::Transform* target = nullptr;
};

TEST_F(CameraControllerTest, BeforePlayTheFramingIsFixedToTheTarget) {
    ASSERT_EQ(game->gameStage, GameStage::Start);
    Frame();
    // Target (0, 0, -40) plus m_Offset (0, 2, -4.5). The rig's own start at (1, 3, -50) has no
    // effect here, and there is no easing.
    EXPECT_EQ(rig->position(), gm::Vec3(0, 2, -44.5));
    target->SetPosition(gm::Vec3(3, 1, -37));
    Frame();
    EXPECT_EQ(rig->position(), gm::Vec3(3, 3, -41.5)) << "moved by the same amount in the same frame";
    // Rig (1, 3, -50) less target (0, 0, -40) is (1, 3, -10); the height is dropped, which leaves
    // (1, 0, -10).
    EXPECT_EQ(scene->Find("/Rig")->GetComponent<CameraController>()->m_Offset2, gm::Vec3(1, 0, -10))
        << "the play offset is the horizontal offset at the first activation";
}

TEST_F(CameraControllerTest, DuringPlayTheRigSettlesOnTheTargetWithoutOvershoot) {
    Frame();  // the start framing: rig at (0, 2, -44.5)
    game->gameStage = GameStage::Ready;
    target->SetPosition(gm::Vec3(4, 0, -30));
    // That is (5, 0, -40). From (0, 2, -44.5) x and z must rise and y must fall, so one-sided
    // bounds in the loop are enough to catch an overshoot.
    const gm::Vec3 goal = gm::Vec3(4, 0, -30) + gm::Vec3(1, 0, -10);
    gm::Vec3 last = rig->position();
    for (int i = 0; i < 120; ++i) {
        Frame();
        const gm::Vec3 p = rig->position();
        EXPECT_LE(p.x, goal.x + 1e-4f);
        EXPECT_LE(p.z, goal.z + 1e-4f);
        EXPECT_GE(p.y, goal.y - 1e-4f) << "the height comes down to the target's";
        EXPECT_GE(p.x, last.x - 1e-5f) << "no swing back";
        last = p;
    }
    // 120 frames are 2 s, more than ten times the SmoothFollow of 0.15, so the rig has had time to
    // settle.
    EXPECT_LT(glm::distance(rig->position(), goal), 1e-3f);
}

TEST_F(CameraControllerTest, AfterAWinTheRigHalvesItsSidewaysGapToThePlayer) {
    Frame();
    game->gameStage = GameStage::GameCompleted;
    const gm::Vec3 start = rig->position();  // (0, 2, -44.5); the player stands at x 5
    // The gap starts at 5 and halves each frame, which puts x at 2.5, 3.75, 4.375 and 4.6875.
    float gap = 5 - start.x;
    for (int i = 0; i < 4; ++i) {
        Frame();
        gap *= 0.5f;
        EXPECT_NEAR(rig->position().x, 5 - gap, 1e-4f);
        EXPECT_EQ(rig->position().y, start.y);
        EXPECT_EQ(rig->position().z, start.z);
    }
}

TEST_F(CameraControllerTest, FollowsAfterOtherLateUpdatesAndNotWithoutATarget) {
    // A target moved in a LateUpdate is still framed in the same frame.
    auto* mover = target->gameObject().AddComponent<LateMover>();
    // The target now advances one unit in each LateUpdate, after the rig's own. A rig that
    // followed in its LateUpdate would be a full unit behind in the check below.
    mover->step = gm::Vec3(0, 0, 1);
    Frame();
    Frame();
    EXPECT_EQ(rig->position(), target->position() + gm::Vec3(0, 2, -4.5));

    scene->Destroy(&target->gameObject());
    Frame();
    // Recorded after the frame in which the target went, so the comparison covers frames without a
    // target. The stage then changes, so that the play mode is tried without one too.
    const gm::Vec3 held = rig->position();
    game->gameStage = GameStage::Ready;
    Frame();
    Frame();
    EXPECT_EQ(rig->position(), held);
}

// Sideways the view at the target's distance stays on the floor: a wide floor is followed up to its
// walls, a narrow one is centred.
using CameraFraming = gm::test::EngineTest;

TEST_F(CameraFraming, TheFloorBoundsTheViewSideways) {
    struct Case {
        float floorWidth;
        float targetX;
    };
    // Portrait, 540 / 960 = 0.5625. The sideways extent of the view depends on this ratio, so it
    // is set before the scenes are built.
    gm::Screen::SetResolution(540, 960);
    // The view's half width comes to about 6.95 at the target. On the 15-wide floor x can then go
    // only about 0.55 off centre, on the 40-wide one the rig reaches 6, and the 6-wide one is
    // narrower than the view.
    for (const Case c : {Case{15, 6}, Case{15, -6.5f}, Case{40, 6}, Case{6, 2}}) {
        gametest::GameTestContent content;
        content.Write("scenes/Game.json", FloorScene(c.floorWidth));
        content.Write("resources/Level/Stage 0.json", R"({"name": "Map 0"})");
        content.Install();
        GameManager::isFirstLoad = false;
        gm::Scene scene("Game");
        gm::Scene::SetActive(&scene);
        ASSERT_TRUE(gm::SceneManager::LoadInto(scene, "Game"));
        // Lets the rig take its start framing and its play offset while the target is still at its
        // first place.
        for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
        scene.Find("/Target")->transform().SetPosition(gm::Vec3(c.targetX, 0, -30));
        GameManager::Instance()->gameStage = GameStage::Ready;
        for (int i = 0; i < 240; ++i) scene.Tick(1.0f / 60);
        gm::Camera* eye = gm::Camera::main();
        ASSERT_TRUE(eye);
        const gm::Vec3 target(c.targetX, 0, -30);
        // Depth along the view direction, not the straight distance, since the width of the view
        // grows with depth. With the eye 16 up and 4.5 behind the target at a 60 degree pitch it
        // is about 16.1.
        const float depth = glm::dot(target - eye->transform().position(), eye->transform().forward());
        // 37.5 is half the 75 degree vertical field of view; the aspect turns the half height into
        // a half width.
        const float half = depth * std::tan(37.5f * gm::math::Deg2Rad) * eye->aspect();
        const float x = eye->transform().position().x;
        const float edge = c.floorWidth / 2;
        if (2 * half >= c.floorWidth) {
            EXPECT_NEAR(x, 0, 1e-2f) << "a floor narrower than the view is centred: " << c.floorWidth;
        } else {
            EXPECT_GE(x - half, -edge - 1e-2f) << c.floorWidth << " " << c.targetX;
            EXPECT_LE(x + half, edge + 1e-2f) << c.floorWidth << " " << c.targetX;
            // Exact following is expected only if the view centred on the target clears the wall:
            // 6 + 6.95 is under 20 on the wide floor, but over 7.5 on the 15-wide one.
            if (std::abs(c.targetX) + half < edge) {
                EXPECT_NEAR(x, c.targetX, 1e-2f) << "within the walls the rig follows: " << c.floorWidth << " " << x;
            }
        }
        // The scene is a local about to be destroyed, so the global pointer to it is cleared
        // first.
        gm::Scene::SetActive(nullptr);
    }
}

} // namespace
