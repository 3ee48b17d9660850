// Pictures on meshes, read back from the screen: the face shows the picture once, its scale repeats
// it, its offset moves it, and the scrolling and tiling components drive them.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/visual/MeshRenderer.h"
#include "ui/GifTexture.h"
#include "ui/ScrollerTexture.h"

using namespace gunman;

namespace gm::test {
namespace {

const Color kRedPart{1, 0, 0, 1}, kBluePart{0, 0, 1, 1};

// A picture whose left half is red and right half blue.
Sprite HalfAndHalf() {
    auto pixels = std::make_shared<SpritePixels>();
    pixels->width = 64;
    pixels->height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) pixels->rgba.insert(pixels->rgba.end(), {uint8_t(x < 32 ? 255 : 0), 0, uint8_t(x < 32 ? 0 : 255), 255});
    Sprite s;
    s.pixels = pixels;
    return s;
}

class TextureRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        camera_ = MakeCamera({0, 0, 0}, {0, 0, 0});
        quad_ = Shape("Wall", PrimitiveMesh::Quad, {0, 0, 5}, Color::White());
        quad_->size = Vec3(4, 4, 1);
        quad_->texture = HalfAndHalf();
    }
    // The colour across the quad at fraction u of its width (from its left edge on screen), mid-height.
    Rgb Across(const Picture& p, float u) const {
        const Vec3 a = camera_->WorldToScreenPoint({-2, 0, 5}), b = camera_->WorldToScreenPoint({2, 0, 5});
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        return p.At(int(x0 + (x1 - x0) * u), int(a.y));
    }
    static bool IsRed(const Rgb& c) { return c.Near(kRedPart, 30); }
    static bool Same(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60; }
    static bool IsBlue(const Rgb& c) { return c.Near(kBluePart, 30); }

    Camera* camera_ = nullptr;
    MeshRenderer* quad_ = nullptr;
};

TEST_F(TextureRenderTest, ScaleRepeatsThePictureAndOffsetMovesIt) {
    const Picture once = Render();
    const Rgb left = Across(once, 0.25f), right = Across(once, 0.75f);
    EXPECT_TRUE((IsRed(left) && IsBlue(right)) || (IsBlue(left) && IsRed(right))) << left << " " << right;

    quad_->textureOffset = {0.5f, 0};
    const Picture moved = Render();
    EXPECT_TRUE(Same(Across(moved, 0.25f), right)) << Across(moved, 0.25f);
    EXPECT_TRUE(Same(Across(moved, 0.75f), left)) << Across(moved, 0.75f);

    quad_->textureOffset = {0, 0};
    quad_->textureScale = {2, 1};
    const Picture twice = Render();
    EXPECT_TRUE(Same(Across(twice, 0.125f), left)) << Across(twice, 0.125f);
    EXPECT_TRUE(Same(Across(twice, 0.375f), right)) << Across(twice, 0.375f);
    EXPECT_TRUE(Same(Across(twice, 0.625f), left)) << Across(twice, 0.625f);
    EXPECT_TRUE(Same(Across(twice, 0.875f), right)) << Across(twice, 0.875f);

    // Without a picture the face is its plain colour.
    quad_->texture = Sprite();
    EXPECT_TRUE(Across(Render(), 0.25f).Near(Color::White(), 12));
}

TEST_F(TextureRenderTest, AScrollingPictureMovesWithGameTime) {
    const Picture before = Render();
    auto* scroller = quad_->gameObject()->AddComponent<ScrollerTexture>();
    scroller->speeScroll = 5;  // half a repeat a second
    scroller->isDirX = true;
    for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60);
    EXPECT_NEAR(quad_->textureOffset.x, 0.5f, 0.02f);
    const Picture after = Render();
    EXPECT_TRUE(Same(Across(after, 0.25f), Across(before, 0.75f))) << Across(after, 0.25f);
}

} // namespace
} // namespace gm::test
