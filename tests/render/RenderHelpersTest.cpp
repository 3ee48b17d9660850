// The renderer's CPU side: character poses, text layout, frame statistics and the shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/visual/AnimatorPose.h"
#include "render/FontAtlas.h"
#include "render/FrameStats.h"
#include "render/PrimitiveMeshes.h"

namespace gm::test {
namespace {

TEST(AnimatorPoseTest, StatesPoseByTheirKind) {
    const PoseStyle style;
    using K = PoseStyle::Kind;
    const std::pair<const char*, K> cases[] = {
        {"Idle", K::Idle}, {"run", K::Run}, {"RunShoot", K::Run}, {"Attack2", K::Attack}, {"Shoot", K::Attack},
        {"Dash", K::Dash}, {"Die", K::Die}, {"DeadRun", K::Die}, {"Hit", K::Hit}, {"Win", K::Win}, {"Open", K::Open}, {"Close", K::Close}, {"", K::Idle},
    };
    for (auto [state, kind] : cases) EXPECT_EQ(style.KindOf(state), kind) << state;
}

TEST(AnimatorPoseTest, MotionsMoveTheBodyTheWayTheyShould) {
    const PoseStyle style;
    // Death: on his back at the end of the state, and still there long after.
    for (float t : {1.0f, 3.0f}) {
        const Vec3 up = style.Evaluate("Die", t, 10).rotation * Vec3(0, 1, 0);
        EXPECT_NEAR(up.y, 0, 1e-3f);
        EXPECT_LT(up.z, -0.99f) << "falls backwards, away from his forward";
    }
    EXPECT_NEAR(style.Evaluate("Die", 0, 0).rotation.w, 1, 1e-4f) << "starts upright";
    // An attack lunges forward mid-swing and is back at its end; a hit recoils backwards.
    EXPECT_GT(style.Evaluate("Attack", 0.5f, 0).offset.z, 0.2f);
    EXPECT_NEAR(style.Evaluate("Attack", 1.0f, 0).offset.z, 0, 1e-3f);
    EXPECT_LT(style.Evaluate("Hit", 0.5f, 0).offset.z, -0.1f);
    // A dash stretches along forward; running bounces, never sinking under the floor.
    const Vec3 dash = style.Evaluate("Dash", 0.2f, 0).scale;
    EXPECT_GT(dash.z, 1.2f);
    EXPECT_LT(dash.x, 1);
    for (float t = 0; t < 1; t += 0.05f) EXPECT_GE(style.Evaluate("Run", 0, t).offset.y, 0);
    // A state time that is not a number poses like a finished state instead of breaking the matrix.
    const Mat4 m = style.Evaluate("Die", std::nanf(""), 0).Matrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(m[i][j]));
}

TEST(FontAtlasTest, LayoutAlignsAndWrapsInsideTheRectangle) {
    render::FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) << error;
    const Rect rect(100, 100, 200, 100);
    auto bounds = [](const std::vector<render::GlyphQuad>& quads) {
        Vec2 lo(1e9f), hi(-1e9f);
        for (const auto& q : quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return Rect::MinMax(lo, hi);
    };
    const Rect centred = bounds(font.Layout("Level 3", rect, 24, TextAnchor::MiddleCenter));
    EXPECT_NEAR(centred.center().x, rect.center().x, 3);
    EXPECT_NEAR(centred.center().y, rect.center().y, 6);
    const Rect lowerRight = bounds(font.Layout("Level 3", rect, 24, TextAnchor::LowerRight));
    EXPECT_NEAR(lowerRight.xMax(), rect.xMax(), 3);
    EXPECT_GE(lowerRight.yMin(), rect.yMin() - 8);  // descenders may dip a little
    EXPECT_LT(lowerRight.yMax(), rect.center().y);

    // Too wide for one line: breaks at a space, every glyph inside the width.
    const auto wrapped = font.Layout("Tap to continue the game", {0, 0, 120, 200}, 24, TextAnchor::UpperLeft);
    const Rect w = bounds(wrapped);
    EXPECT_LE(w.xMax(), 121);
    EXPECT_GT(w.height, 2 * font.LineHeight(24) - 10) << "at least two lines";
    // Bad bytes draw as a replacement mark instead of vanishing or breaking the line.
    EXPECT_EQ(render::DecodeUtf8("a\xff" "b\xc3\xa9"), (std::vector<uint32_t>{'a', 0xFFFD, 'b', 0xE9}));
    EXPECT_EQ(render::DecodeUtf8("\xe2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

TEST(FontAtlasTest, AShrinkingLabelKeepsItsLinesAndAtScaleZeroDrawsNothing) {
    render::FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) << error;
    Text label;
    label.text = "Not enough money buy weapon";
    label.fontSize = 48;
    label.alignment = TextAnchor::MiddleCenter;
    RectTransform::Frame frame;
    frame.origin = {540, 1100};
    frame.local = Rect(-400, -80, 800, 160);
    const auto full = font.LayoutLabel(label, frame);
    ASSERT_FALSE(full.empty());
    // The popup's shrink: every size on the way keeps the same lines, only smaller about the pivot.
    for (float s : {0.73f, 0.31f, 0.05f, 0.004f}) {
        SCOPED_TRACE(s);
        frame.scale = {s, s};
        const auto scaled = font.LayoutLabel(label, frame);
        ASSERT_EQ(scaled.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i) {
            const Vec2 expected = frame.origin + (full[i].min - frame.origin) * s;
            EXPECT_NEAR(scaled[i].min.x, expected.x, 1e-2f);
            EXPECT_NEAR(scaled[i].min.y, expected.y, 1e-2f);
        }
    }
    frame.scale = {0, 0};
    EXPECT_TRUE(font.LayoutLabel(label, frame).empty());
}

TEST(FontAtlasTest, BestFitShrinksUntilNoWordIsCutAndTheLinesFitTheHeight) {
    render::FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error)) << error;
    const Rect caption(0, 0, 80, 30);  // a small button's caption
    EXPECT_FLOAT_EQ(font.FitSize("SET", caption, 24, 10), 24) << "what fits keeps its size";
    const float size = font.FitSize("\xc4\x90\xc3\x81NH GI\xc3\x81", caption, 24, 10);  // two words, one line
    EXPECT_LT(size, 24);
    EXPECT_LE(font.LineWidth("\xc4\x90\xc3\x81NH GI\xc3\x81", size), 80.5f);
    EXPECT_GT(font.LineWidth("\xc4\x90\xc3\x81NH GI\xc3\x81", size / 0.94f), 80.5f) << "one step larger would not fit";
    EXPECT_FLOAT_EQ(font.FitSize("SUPERCALIFRAGILISTIC", {0, 0, 20, 30}, 24, 10), 10) << "never below the smallest";
}

TEST(FrameStatsTest, MedianPercentileAndMaximum) {
    render::FrameStats stats;
    EXPECT_EQ(stats.Median(), 0);
    for (int i = 1; i <= 100; ++i) stats.Add(i);
    stats.Add(-1);  // a clock that went backwards is not a frame
    EXPECT_EQ(stats.count(), 100u);
    EXPECT_EQ(stats.Median(), 50);
    EXPECT_EQ(stats.P95(), 95);
    EXPECT_EQ(stats.P99(), 99);
    EXPECT_EQ(stats.Max(), 100);
    EXPECT_EQ(stats.MaxFrom(10), 100);
    EXPECT_EQ(stats.MaxFrom(100), 0) << "none from there on";
    EXPECT_EQ(stats.MaxFrom(SIZE_MAX), 0) << "the level never started";
    EXPECT_EQ(stats.Recent(3), (std::vector<float>{98, 99, 100}));
}

TEST(PrimitiveMeshTest, ShapesHaveTheirDocumentedSizeAndOutwardNormals) {
    struct Case {
        PrimitiveMesh mesh;
        Vec3 size;
    };
    const Case cases[] = {{PrimitiveMesh::Box, {1, 1, 1}},      {PrimitiveMesh::Sphere, {1, 1, 1}},
                          {PrimitiveMesh::Capsule, {1, 2, 1}},  {PrimitiveMesh::Cylinder, {1, 2, 1}},
                          {PrimitiveMesh::Cone, {1, 1, 1}},     {PrimitiveMesh::Plane, {10, 0, 10}},
                          {PrimitiveMesh::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        const render::MeshData m = render::BuildPrimitive(c.mesh);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
        }
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(hi[i] - lo[i], c.size[i], 1e-3f) << int(c.mesh) << " axis " << i;
        EXPECT_NEAR(glm::length(lo + hi), 0, 1e-3f) << "centred";
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        // Closed shapes: a normal points away from the centre.
        if (c.mesh != PrimitiveMesh::Plane && c.mesh != PrimitiveMesh::Quad) {
            for (const auto& v : m.vertices) EXPECT_GT(glm::dot(v.normal, v.position), -1e-4f) << int(c.mesh);
        }
    }
}

} // namespace
} // namespace gm::test
