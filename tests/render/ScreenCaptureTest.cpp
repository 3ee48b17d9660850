// The game's screenshot service reads what the renderer drew last.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "render/ScreenCaptureSource.h"
#include "sdk/SDKManager.h"

using namespace gunman;

namespace gm::test {
namespace {

TEST_F(RenderTest, TheScreenshotServiceReadsTheFrameLastDrawn) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, {0.1f, 0.2f, 0.6f, 1});
    Shape("Box", PrimitiveMesh::Box, {0, 0, 5}, {1, 0, 0, 1});
    auto* manager = scene.CreateObject("SDKManager")->AddComponent<SDKManager>();
    GlContext& gl = GlContext::Get();
    RgbImage shot;
    {
        // Scoped to this block because the black read at the end depends on its destruction at the
        // closing brace.
        render::ScreenCaptureSource source;
        gl.renderer->Render(scene, gl.target->framebuffer(), GlContext::kWidth, GlContext::kHeight);
        source.Shown(gl.target->framebuffer(), GlContext::kWidth, GlContext::kHeight);
        manager->Screenshot([&](const RgbImage& image) { shot = image; });
        // The request is made before this tick and shot is read after it, so the tick has to run
        // while source is alive.
        scene.Tick(1.0f / 60);
    }
    ASSERT_EQ(shot.width, GlContext::kWidth);
    ASSERT_EQ(shot.height, GlContext::kHeight);
    // Rows are packed at three bytes a pixel: in a picture 100 wide, (2, 2) starts at byte (2 *
    // 100 + 2) * 3 = 606. It captures shot by reference, so it also reads the second picture,
    // whose buffer may differ from the one centre and corner point into.
    const auto at = [&](int x, int y) { return &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3]; };
    const uint8_t* centre = at(shot.width / 2, shot.height / 2);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[2], 40);
    const uint8_t* corner = at(2, 2);
    EXPECT_GT(corner[2], 120) << "the sky";

    // Once the renderer is gone the screen reads as black again.
    manager->Screenshot([&](const RgbImage& image) { shot = image; });
    scene.Tick(1.0f / 60);
    EXPECT_EQ(at(shot.width / 2, shot.height / 2)[0], 0);
    scene.UnloadSceneObjects();
}

} // namespace
} // namespace gm::test
