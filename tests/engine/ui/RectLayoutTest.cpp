// Where anchors, pivots, offsets and scales put a node on the screen.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace gm::test {
namespace {

struct LayoutCase {
    const char* label;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // pixels on the 540 x 960 screen
};

const LayoutCase kCases[] = {
    {"CentredBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {220, 455, 100, 50}},
    {"OffsetFromCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {230, 435, 100, 50}},
    {"BottomLeftCornerPivot", {0, 0}, {0, 0}, {0, 0}, {15, 25}, {80, 40}, {15, 25, 80, 40}},
    {"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 60}, {470, 890, 60, 60}},
    {"FullScreen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
    {"StretchedWithInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 500, 860}},
    // A top bar: full width, hanging 50 down from the top edge.
    {"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {0, 910, 540, 50}},
    // Stretched across, with the pivot off-centre: the anchored offset moves the pivot's anchor point.
    {"StretchedAcrossPivotLeft", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {5, 0}, {-10, 30}, {5, 465, 530, 30}},
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheNodeOnTheScreen) {
    const LayoutCase& c = GetParam();
    RectTransform* rt = Node("Node", c.anchoredPosition, c.sizeDelta);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    EXPECT_TRUE(SameRect(rt->ScreenRect(), c.expected));
    EXPECT_NEAR(rt->rect().width, c.expected.width, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.label); });

TEST_F(UiTest, ChildrenLayOutInTheirParentAndScaleAboutItsPivot) {
    RectTransform* panel = Node("Panel", {0, 0}, {200, 100});  // (170, 430)-(370, 530)
    RectTransform* corner = Node("Corner", {0, 0}, {20, 20}, panel->gameObject());
    corner->anchorMin = corner->anchorMax = Vec2(1, 1);
    corner->pivot = Vec2(1, 1);
    EXPECT_TRUE(SameRect(corner->ScreenRect(), Rect(350, 510, 20, 20)));

    // The panel's scale shrinks it and its children towards the panel's pivot, the screen centre.
    panel->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    EXPECT_TRUE(SameRect(panel->ScreenRect(), Rect(220, 455, 100, 50)));
    EXPECT_TRUE(SameRect(corner->ScreenRect(), Rect(310, 495, 10, 10)));

    // A popup at scale 0 stays active but covers nothing.
    panel->transform().SetLocalScale(Vec3(0));
    EXPECT_EQ(panel->ScreenRect().width, 0);
    EXPECT_FALSE(panel->ContainsScreenPoint({270, 480}));
}

TEST_F(UiTest, AReferenceResolutionScalesCanvasUnitsWithTheScreen) {
    canvas->referenceResolution = Vec2(540, 960);
    canvas->matchWidthOrHeight = 0;
    Screen::SetResolution(1080, 1920);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    RectTransform* button = Node("Button", {0, 100}, {100, 50});
    EXPECT_TRUE(SameRect(button->ScreenRect(), Rect(440, 1110, 200, 100)));

    // A landscape window, matched on its height alone.
    Screen::SetResolution(1920, 1080);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->scaleFactor(), 1080.0f / 960.0f, 1e-5f);

    // Expanding: the smaller ratio, so a phone taller than 9:16 is matched on its width and a wide
    // window on its height; the reference's own shape scales the same either way.
    canvas->expand = true;
    EXPECT_NEAR(canvas->scaleFactor(), 1080.0f / 960.0f, 1e-5f);
    Screen::SetResolution(1170, 2532);
    EXPECT_NEAR(canvas->scaleFactor(), 1170.0f / 540.0f, 1e-4f);
    Screen::SetResolution(1080, 1920);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
}

TEST_F(UiTest, ScreenDefaultsToTheHeadlessPortraitScreenAndIgnoresBadValues) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::dpi(), 160);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 540, 960));

    Screen::SetSafeArea(Rect(0, 40, 540, 1000));  // reaches past the top: clipped
    EXPECT_EQ(Screen::safeArea(), Rect(0, 40, 540, 920));
    Screen::SetResolution(0, 100);
    Screen::SetDpi(-1);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::dpi(), 160);
    Screen::SetResolution(720, 1280);  // a new window size forgets the old safe area
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 720, 1280));
}

TEST_F(UiTest, AWorldSpaceCanvasLaysOutInItsOwnPlane) {
    GameObject* bar = scene.CreateObject("HealthBar");
    bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    auto* root = bar->AddComponent<RectTransform>();
    root->sizeDelta = Vec2(2, 0.25f);
    RectTransform* fill = Node("Fill", {0, 0}, {0, 0}, bar);
    fill->Stretch();
    EXPECT_TRUE(SameRect(fill->ScreenRect(), Rect(-1, -0.125f, 2, 0.25f)));
}

} // namespace
} // namespace gm::test
