// The F1 overlay draws over the game only while it is shown.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "render/DebugOverlay.h"
#include "render/FrameStats.h"

namespace gm::test {
namespace {

TEST_F(RenderTest, TheOverlayDrawsOnlyWhileShown) {
    const Color sky{0.1f, 0.2f, 0.6f, 1};
    MakeCamera({0, 0, 0}, {0, 0, 0}, sky);
    Shape("Box", PrimitiveMesh::Box, {0, 0, 5}, {0.9f, 0.1f, 0.1f, 1});
    GlContext& gl = GlContext::Get();
    render::DebugOverlay overlay;
    std::string error;
    ASSERT_TRUE(overlay.Init(*gl.window, error)) << error;
    // The overlay lays out in window points: draw at the window's size.
    render::RenderTarget full;
    ASSERT_TRUE(full.Create(540, 960, error)) << error;
    Screen::SetResolution(540, 960);
    render::FrameStats frames;
    frames.Add(12);

    auto draw = [&] {
        gl.renderer->Render(scene, full.framebuffer(), 540, 960);
        overlay.Draw(scene, frames, gl.renderer->stats());
        return gm::test::Picture(540, 960, render::ReadPixels(full.framebuffer(), 540, 960));
    };
    // The scene tree's window sits at the top-left; hidden, that corner is the sky.
    EXPECT_EQ(draw().CountUnlike(sky, 20, 700, 200, 940), 0);
    overlay.Toggle();
    draw();  // ImGui lays its windows out on the first frame it sees them
    EXPECT_GT(draw().CountUnlike(sky, 20, 700, 200, 940), 1000);
    EXPECT_FALSE(overlay.wantsMouse());
}

} // namespace
} // namespace gm::test
