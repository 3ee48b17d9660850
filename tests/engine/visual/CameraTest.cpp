// The camera's projection in the game's left-handed space, the main camera, and the camera and
// canvas tweens.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiFixture.h"
#include "engine/core/Log.h"
#include "engine/tween/internal/TweenManager.h"
#include "engine/visual/Camera.h"
#include "engine/ui/UITweens.h"
#include "engine/visual/CameraTweens.h"

namespace gm::test {
namespace {

class CameraTest : public UiTest {
protected:
    Camera* MakeCamera(const Vec3& position, const Vec3& euler, const char* tag = "MainCamera") {
        GameObject* o = scene.CreateObject("Camera");
        o->tag = tag;
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, PointsAheadLandAtTheCentreAndRightIsRightUpIsUp) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {270, 480, 10});
    const Vec3 right = cam->WorldToScreenPoint({1, 0, 10});
    const Vec3 up = cam->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3f);
    EXPECT_GT(up.y, 480);

    // The top edge of a 60 degree view at distance d is d * tan(30 degrees) up.
    const float top = 10 * std::tan(30 * math::Deg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 960, 1e-2f);
    const float side = top * cam->aspect();
    EXPECT_NEAR(cam->WorldToScreenPoint({side, 0, 10}).x, 540, 1e-2f);
}

TEST_F(CameraTest, FollowsItsNodesTurnAndAgreesWithTheRenderersMatrices) {
    // Turned 90 degrees right (yaw +90 turns +z towards +x): the world's +x is straight ahead.
    Camera* cam = MakeCamera({5, 2, -3}, {0, 90, 0});
    ExpectNear(cam->WorldToScreenPoint({15, 2, -3}), {270, 480, 10});
    // ... and the world's -z is on its right.
    EXPECT_GT(cam->WorldToScreenPoint({15, 2, -5}).x, 270);

    cam->transform().SetEulerAngles({35, 20, 0});
    cam->fieldOfView = 75;
    const Vec3 world(3, -1, 8);
    const Vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vec4(world, 1);
    const Vec3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, (clip.x / clip.w * 0.5f + 0.5f) * 540, 1e-2f);
    EXPECT_NEAR(screen.y, (clip.y / clip.w * 0.5f + 0.5f) * 960, 1e-2f);
    // In front of the camera the depth lies in OpenGL's -1..1.
    EXPECT_GT(clip.z / clip.w, -1);
    EXPECT_LT(clip.z / clip.w, 1);

    // Back from the screen: the same point, and a ray through it that passes it.
    ExpectNear(cam->ScreenToWorldPoint(screen), world);
    const Ray ray = cam->ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    const Vec3 closest = ray.GetPoint(glm::dot(world - ray.origin, ray.direction));
    ExpectNear(closest, world);
}

// A top inset draws the full-screen picture smaller under the strip: the old top edge lands on the
// strip's lower edge, the bottom centre stays put, and a ray through a screen point still hits what
// is drawn there.
TEST_F(CameraTest, ATopInsetFramesThePictureBelowTheStrip) {
    Camera* cam = MakeCamera({0, 5, -3}, {40, 10, 0});
    const Vec3 ahead = cam->ScreenToWorldPoint({270, 960, 12});  // at the full picture's top edge
    const Vec3 bottom = cam->ScreenToWorldPoint({270, 0, 12});
    const Vec3 aheadFull = cam->WorldToScreenPoint(ahead);
    cam->topInset = 0.25f;
    ExpectNear(cam->WorldToScreenPoint(ahead), {270, 720, 12}, 0.05f);
    ExpectNear(cam->WorldToScreenPoint(bottom), {270, 0, 12}, 0.05f);
    for (const Vec2 at : {Vec2(40, 700), Vec2(500, 100), Vec2(270, 900)}) {
        const Ray ray = cam->ScreenPointToRay(at);
        const Vec3 seen = cam->WorldToScreenPoint(ray.GetPoint(7));
        EXPECT_NEAR(seen.x, at.x, 0.05f);
        EXPECT_NEAR(seen.y, at.y, 0.05f);
    }
    cam->topInset = std::nanf("");
    ExpectNear(cam->WorldToScreenPoint(ahead), aheadFull, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    (void)other;
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    first->gameObject()->SetActive(true);  // made first, so first again
    EXPECT_EQ(Camera::main(), first);
    scene.Destroy(first->gameObject());
    Tick();
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(CameraTest, TweensOfTheFieldOfViewAndAnchoredPositionEndWithTheirTarget) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    Tweens::DOFieldOfView(*cam, 90, 1).SetEase(Ease::Linear);
    RectTransform* pointer = Node("Pointer", {0, 40}, {20, 20});
    Tweens::DOAnchorPosY(*pointer, 60, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Tick(30);
    EXPECT_NEAR(cam->fieldOfView, 75, 0.5f);
    EXPECT_NEAR(pointer->anchoredPosition.y, 60, 0.5f);
    EXPECT_EQ(pointer->anchoredPosition.x, 0);
    Tick(30);
    EXPECT_EQ(cam->fieldOfView, 90);
    EXPECT_NEAR(pointer->anchoredPosition.y, 40, 0.5f);  // back again: yoyo

    // The endless yoyo ends with its node (at the step after the destroy).
    scene.Destroy(pointer->gameObject());
    Tick(2);
    EXPECT_EQ(scene.Service<TweenManager>().ActiveCount(), 0u);
}

} // namespace
} // namespace gm::test
