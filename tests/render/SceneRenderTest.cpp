// What a player sees of the world: the camera's view in the game's space, lighting and shadows,
// world-space health bars and particles.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Light.h"
#include "engine/anim/Animator.h"
#include "engine/visual/AnimatorPose.h"
#include "engine/content/Resources.h"

namespace gm::test {
namespace {

const Color kRed{0.9f, 0.1f, 0.1f, 1};
const Color kGreen{0.1f, 0.85f, 0.2f, 1};
const Color kSky{0.1f, 0.2f, 0.6f, 1};

TEST_F(RenderTest, ABoxAheadFillsTheCentreAndTheClearColourTheRest) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, kSky);
    Shape("Box", PrimitiveMesh::Box, {0, 0, 5}, kRed);
    const Picture p = Render();
    EXPECT_TRUE(p.At(p.width / 2, p.height / 2).Near(kRed)) << p.At(p.width / 2, p.height / 2);
    EXPECT_TRUE(p.At(2, 2).Near(kSky)) << p.At(2, 2);
    EXPECT_TRUE(p.At(p.width - 3, p.height - 3).Near(kSky));
    // Nothing behind the camera shows.
    Shape("Behind", PrimitiveMesh::Box, {0, 0, -6}, kGreen)->size = Vec3(8);
    const Picture q = Render();
    EXPECT_TRUE(q.At(2, 2).Near(kSky)) << q.At(2, 2);
}

TEST_F(RenderTest, WorldPointsLandWhereTheCameraSaysTheyDo) {
    // Straight ahead: +x is on the right and +y up.
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, kSky);
    MeshRenderer* right = Shape("Right", PrimitiveMesh::Sphere, {2, 0, 8}, kGreen);
    MeshRenderer* up = Shape("Up", PrimitiveMesh::Sphere, {0, 3, 8}, kRed);
    Picture p = Render();
    const Vec3 r = cam->WorldToScreenPoint({2, 0, 8}), u = cam->WorldToScreenPoint({0, 3, 8});
    ASSERT_GT(r.x, p.width / 2 + 10);
    ASSERT_GT(u.y, p.height / 2 + 10);
    EXPECT_TRUE(p.At(Vec2(r)).Near(kGreen)) << p.At(Vec2(r));
    EXPECT_TRUE(p.At(p.width - int(r.x), int(r.y)).Near(kSky)) << "the mirror image on the left";
    EXPECT_TRUE(p.At(Vec2(u)).Near(kRed)) << p.At(Vec2(u));

    // A turned, tilted camera with another field of view, as the game's follow camera is.
    cam->transform().SetPosition({3, 9, -12});
    cam->transform().SetEulerAngles({40, 15, 0});
    cam->fieldOfView = 75;
    right->transform().SetPosition({6, 1, 0});
    up->transform().SetPosition({1, 0, -2});
    p = Render();
    for (auto [m, color] : {std::pair{right, kGreen}, std::pair{up, kRed}}) {
        const Vec3 s = cam->WorldToScreenPoint(m->transform().position());
        ASSERT_TRUE(s.x > 0 && s.x < p.width && s.y > 0 && s.y < p.height);
        EXPECT_TRUE(p.At(Vec2(s)).Near(color)) << m->gameObject()->name << " at " << s.x << ", " << s.y << ": " << p.At(Vec2(s));
    }
}

TEST_F(RenderTest, TheSunLightsFacesTowardsItAndCastsShadows) {
    Camera* cam = MakeCamera({0, 8, -8}, {45, 0, 0}, kSky);
    GameObject* sun = scene.CreateObject("Sun");
    sun->transform().SetEulerAngles({90, 0, 0});  // shining straight down
    Light* light = sun->AddComponent<Light>();
    light->shadowStrength = 0.8f;
    const Color grey{0.7f, 0.7f, 0.7f, 1};
    Shape("Ground", PrimitiveMesh::Plane, {0, 0, 0}, grey, false);
    Shape("Block", PrimitiveMesh::Box, {0, 1.5f, 0}, grey, false);
    const Picture p = Render();
    const Rgb under = p.At(Vec2(cam->WorldToScreenPoint({0, 0, 0})));
    const Rgb open = p.At(Vec2(cam->WorldToScreenPoint({3, 0, 0})));
    const Rgb top = p.At(Vec2(cam->WorldToScreenPoint({0, 2, 0})));
    EXPECT_LT(under.Brightness() + 60, open.Brightness()) << "shadow " << under << " lit " << open;
    // The box's top faces the sun; the ground beside it is lit the same.
    EXPECT_NEAR(top.Brightness(), open.Brightness(), 30) << top << " vs " << open;

    light->shadows = false;
    const Picture q = Render();
    EXPECT_NEAR(q.At(Vec2(cam->WorldToScreenPoint({0, 0, 0}))).Brightness(), open.Brightness(), 30);
}

TEST_F(RenderTest, AWorldSpaceHealthBarSitsAtItsNodeAndShowsItsFill) {
    Camera* cam = MakeCamera({0, 2, -6}, {10, 0, 0}, kSky);
    GameObject* bar = scene.CreateObject("HealthBar");
    bar->transform().SetPosition({0, 2, 0});
    bar->transform().SetLocalScale(Vec3(0.01f));
    auto* canvas = bar->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    bar->AddComponent<RectTransform>()->sizeDelta = {200, 30};
    GameObject* fillNode = scene.CreateObject("Fill", &bar->transform());
    fillNode->AddComponent<RectTransform>()->Stretch();
    auto* fill = fillNode->AddComponent<Image>();
    fill->color = kGreen;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.5f);
    const Picture p = Render();
    // The bar spans x -1..1 in the world; half full covers its left half.
    const Vec3 left = cam->WorldToScreenPoint({-0.5f, 2, 0}), right = cam->WorldToScreenPoint({0.5f, 2, 0});
    EXPECT_TRUE(p.At(Vec2(left)).Near(kGreen)) << p.At(Vec2(left));
    EXPECT_TRUE(p.At(Vec2(right)).Near(kSky)) << p.At(Vec2(right));
}

TEST_F(RenderTest, ParticlesShowAsDiscsFacingTheCamera) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 30, 0}, kSky);
    GameObject* fx = scene.CreateObject("Fx");
    fx->transform().SetPosition(cam->transform().forward() * 6.0f);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = MinMaxFloat(0);
    ps->startSize = MinMaxFloat(1.5f);
    ps->startColor = kRed;
    ps->shape.enabled = false;
    ps->Emit(1);
    ASSERT_EQ(ps->particleCount(), 1);
    const Picture p = Render();
    EXPECT_TRUE(p.At(p.width / 2, p.height / 2).Near(kRed, 20)) << p.At(p.width / 2, p.height / 2);
    EXPECT_TRUE(p.At(2, 2).Near(kSky));
}

} // namespace
} // namespace gm::test

namespace gm::test {
namespace {

TEST_F(RenderTest, AnimatedObjectsArePosedWholeOnlyWithAPoseComponent) {
    // Seen from the side (+x), looking along -x: the world's -z is on the camera's right.
    Camera* cam = MakeCamera({9, 1, 0}, {0, -90, 0}, kSky);
    auto figure = [&](const char* name, bool posed, float z, const Color& color) {
        GameObject* root = scene.CreateObject(name);
        root->tag = "Enemy";  // tags play no part in how things are drawn
        if (posed) root->AddComponent<AnimatorPose>();
        root->transform().SetPosition({0, 0, z});
        GameObject* model = scene.CreateObject("Model", &root->transform());
        auto* animator = model->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(AnimatorControllerRef::Load("Animator/Enemy"));
        auto* body = model->AddComponent<MeshRenderer>();
        body->mesh = PrimitiveMesh::Box;
        body->offset = {0, 0.9f, 0};
        body->size = {0.6f, 1.8f, 0.6f};
        body->color = color;
        body->unlit = true;
        return animator;
    };
    Animator* enemy = figure("Enemy", true, -1, kRed);
    // Facing -z, so his back is towards +z.
    enemy->transform().parent()->SetEulerAngles({0, 180, 0});
    Animator* prop = figure("Statue", false, 2, kGreen);
    enemy->Play("Die");
    prop->Play("Die");
    for (int i = 0; i < 120; ++i) scene.Tick(1.0f / 60);
    ASSERT_TRUE(enemy->GetCurrentAnimatorStateInfo().IsName("Die"));
    const Picture p = Render();
    // The enemy lies on his back about his feet: nothing where his head was, his head now behind him.
    const Vec3 was = cam->WorldToScreenPoint({0, 1.6f, -1});
    EXPECT_TRUE(p.At(Vec2(was)).Near(kSky)) << p.At(Vec2(was));
    const Vec3 head = cam->WorldToScreenPoint({0, 0.3f, 0.6f});
    EXPECT_TRUE(p.At(Vec2(head)).Near(kRed)) << p.At(Vec2(head));
    // A figure with the same animator and tag but no pose component still stands.
    EXPECT_TRUE(p.At(Vec2(cam->WorldToScreenPoint({0, 1.6f, 2}))).Near(kGreen));
}

} // namespace
} // namespace gm::test
