// Models as drawn: each kind of character has a shape of its own, a hit flashes the body for the
// flash's frames only, what hangs on a hand moves with the arm, and a model drawn in a canvas
// rectangle stays inside it.
#include <gtest/gtest.h>

#include <array>

#include "RenderFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/ModelRenderer.h"
#include "engine/visual/UIModel.h"

namespace gm::test {
namespace {

const Color kSky{0.1f, 0.2f, 0.6f, 1};
const Color kRed{0.95f, 0.05f, 0.05f, 1};

class ModelRenderTest : public RenderTest {
protected:
    // A model at the origin seen from the front, at about the size the game shows it.
    ModelRenderer* Figure(const char* model, GameObject** node = nullptr, float yaw = 180) {
        GameObject* o = scene.CreateObject("Figure");
        o->transform().SetEulerAngles({0, yaw, 0});  // 180: facing a camera at -z
        auto* r = o->AddComponent<ModelRenderer>();
        r->model = ModelRef(Model::Load(model));
        r->blobShadow = false;
        if (node) *node = o;
        return r;
    }
    // Pixels that are not sky, row by row.
    static std::vector<bool> Silhouette(const gm::test::Picture& p) {
        std::vector<bool> mask(static_cast<size_t>(p.width * p.height));
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) mask[static_cast<size_t>(y * p.width + x)] = !p.At(x, y).Near(kSky, 20);
        return mask;
    }
};

TEST_F(ModelRenderTest, EachKindOfCharacterHasItsOwnSilhouette) {
    // From above and behind, as the game's camera sees them walk up the screen.
    MakeCamera({0, 4.6f, -2.6f}, {55, 0, 0}, kSky);
    const std::array<const char*, 4> kinds{"Model/Player", "Model/Enemy/Knife", "Model/Enemy/Shooter", "Model/Enemy/Tanker"};
    std::vector<std::vector<bool>> masks;
    for (const char* kind : kinds) {
        GameObject* node = nullptr;
        Figure(kind, &node, 0);
        masks.push_back(Silhouette(Render()));
        scene.Destroy(node);
        scene.Tick(1.0f / 60);
    }
    for (size_t a = 0; a < masks.size(); ++a) {
        const long area = std::count(masks[a].begin(), masks[a].end(), true);
        EXPECT_GT(area, 2000) << kinds[a] << " fills a fair part of the view";
        for (size_t b = a + 1; b < masks.size(); ++b) {
            long differ = 0, either = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) {
                differ += masks[a][i] != masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            EXPECT_GT(differ, either / 10) << kinds[a] << " and " << kinds[b] << " differ in outline";
        }
    }
}

TEST_F(ModelRenderTest, AHitFlashesTheBodyForItsFramesOnly) {
    MakeCamera({0, 1.1f, -4.2f}, {0, 0, 0}, kSky);
    ModelRenderer* r = Figure("Model/Enemy/Shooter");
    r->flashColor = {1, 1, 1, 1};
    const Vec2 chest(GlContext::kWidth / 2.0f, GlContext::kHeight * 0.52f);
    const Rgb before = Render().At(chest);
    ASSERT_FALSE(before.Near(kSky, 20)) << "the chest is where the test looks";

    r->Hit(10);
    const Rgb flashed = Render().At(chest);
    EXPECT_GT(flashed.Brightness(), before.Brightness() + 150) << before << " -> " << flashed;

    for (int i = 0; i < 24; ++i) scene.Tick(1.0f / 60);  // 0.4 s, past the 0.12 s flash and the flinch
    const Rgb after = Render().At(chest);
    EXPECT_TRUE(after.Near(Color(before.r / 255.0f, before.g / 255.0f, before.b / 255.0f), 6)) << before << " -> " << after;
}

TEST_F(ModelRenderTest, WhatHangsOnAHandNodeMovesWithTheArm) {
    // Seen from the side: the hand is ahead of the body in the aim of the bind pose.
    Camera* cam = MakeCamera({8, 1, 0}, {0, -90, 0}, kSky);
    GameObject* root = scene.CreateObject("Shooter");
    GameObject* model = scene.CreateObject("Model", &root->transform());
    auto* animator = model->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(AnimatorControllerRef::Load("Animator/Enemy"));
    auto* look = model->AddComponent<ModelRenderer>();
    look->model = ModelRef(Model::Load("Model/Enemy/Shooter"));
    look->blobShadow = false;
    const Model& m = *look->model;
    const Vec3 hand = Vec3(m.bindPose[static_cast<size_t>(m.FindJoint("HandR"))][3]);
    GameObject* gun = scene.CreateObject("HandR", &model->transform());
    gun->transform().SetLocalPosition(hand);
    auto* box = gun->AddComponent<MeshRenderer>();
    box->size = Vec3(0.12f, 0.12f, 0.5f);
    box->offset = {0, 0, 0.25f};
    box->color = kRed;
    box->unlit = true;

    // Shooting: the arms aim, the gun stays at the hand of the bind pose.
    animator->Play("Shot");
    scene.Tick(1.0f / 60);
    const Vec2 aimed = Vec2(cam->WorldToScreenPoint(hand + Vec3(0, 0, 0.3f)));
    EXPECT_TRUE(Render().At(aimed).Near(kRed, 30));

    // Dead on his back: the gun went with the arm, away from the aim.
    animator->Play("Die");
    for (int i = 0; i < 90; ++i) scene.Tick(1.0f / 60);
    const gm::test::Picture dead = Render();
    EXPECT_FALSE(dead.At(aimed).Near(kRed, 30));
    EXPECT_GT(dead.width * dead.height - dead.CountUnlike(kRed, 0, 0, dead.width, dead.height, 30), 20) << "the gun is still drawn";
}

TEST_F(ModelRenderTest, AModelInACanvasRectangleStaysInsideIt) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, kSky);
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* node = scene.CreateObject("Preview", &canvas->transform());
    auto* rt = node->AddComponent<RectTransform>();
    rt->anchoredPosition = {40, 60};
    rt->sizeDelta = {120, 150};
    auto* preview = node->AddComponent<UIModel>();
    preview->model = ModelRef(Model::Load("Model/Weapon/Sniper"));
    const gm::test::Picture p = Render();
    const Rect r = rt->ScreenRect();
    EXPECT_GT(p.CountUnlike(kSky, int(r.xMin()), int(r.yMin()), int(r.xMax()), int(r.yMax()), 20), 300);
    const int all = p.CountUnlike(kSky, 0, 0, p.width, p.height, 20);
    const int inside = p.CountUnlike(kSky, int(r.xMin()) - 1, int(r.yMin()) - 1, int(r.xMax()) + 1, int(r.yMax()) + 1, 20);
    EXPECT_EQ(all, inside) << "nothing drawn outside the rectangle";
}

} // namespace
} // namespace gm::test
