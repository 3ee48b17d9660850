// The screen-space canvas as drawn: texts where their rectangles are, image fills, hierarchy order,
// button press tint and anchors that follow the screen.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gm::test {
namespace {

// The camera clears to this colour and the scene has nothing else to draw, so a pixel unlike it
// was drawn by the canvas.
const Color kBackground{0.1f, 0.2f, 0.6f, 1};
const Color kOrange{1, 0.55f, 0.1f, 1};

// Gives each test a canvas in front of a plain background. Tests add nodes under it, render, and
// compare pixels with the node's ScreenRect, whose y grows upwards like the picture's.
class CanvasRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        MakeCamera({0, 0, 0}, {0, 0, 0}, kBackground);
        canvasObject = scene.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
    }
    // Without a parent the node goes straight under the canvas. Anchors and pivot keep their
    // defaults, which put the node's centre at `position` from its parent's centre.
    RectTransform* Node(const std::string& name, const Vec2& position, const Vec2& size, GameObject* parent = nullptr) {
        GameObject* o = scene.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    // Inside the fixture this name hides the picture type, which is why the tests spell that one
    // gm::test::Picture.
    Image* Picture(const std::string& name, const Vec2& position, const Vec2& size, const Color& color, GameObject* parent = nullptr) {
        Image* image = Node(name, position, size, parent)->gameObject()->AddComponent<Image>();
        image->color = color;
        return image;
    }
    GameObject* canvasObject = nullptr;
};

TEST_F(CanvasRenderTest, ATextDrawsInsideItsRectangleAndNowhereElse) {
    RectTransform* rt = Node("Caption", {0, 120}, {220, 60});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "STAGE 12";
    text->fontSize = 36;
    text->alignment = TextAnchor::MiddleCenter;
    const gm::test::Picture p = Render();
    const Rect r = rt->ScreenRect();
    const int inside = p.CountUnlike(kBackground, int(r.xMin()), int(r.yMin()), int(r.xMax()), int(r.yMax()));
    EXPECT_GT(inside, 150) << "glyph pixels in the caption's rectangle";
    // The strips above and below stop 2 px short of the rectangle, so a pixel on its very edge
    // does not count against the text.
    EXPECT_EQ(p.CountUnlike(kBackground, 0, 0, p.width, int(r.yMin()) - 2), 0) << "below the caption";
    EXPECT_EQ(p.CountUnlike(kBackground, 0, int(r.yMax()) + 2, p.width, p.height), 0) << "above the caption";

    // Right-aligned text keeps to the right part of the same rectangle.
    text->text = "12";
    text->alignment = TextAnchor::MiddleRight;
    const gm::test::Picture q = Render();
    // The rectangle is 220 wide and the two digits fit in its right 110, so the left half must
    // stay bare.
    EXPECT_EQ(q.CountUnlike(kBackground, int(r.xMin()), int(r.yMin()), int(r.center().x), int(r.yMax())), 0);
    EXPECT_GT(q.CountUnlike(kBackground, int(r.center().x), int(r.yMin()), int(r.xMax()), int(r.yMax())), 20);
}

TEST_F(CanvasRenderTest, ANodeTurnedInThePlaneDrawsTurnedAboutItsPivot) {
    // A bar to the right of its pivot, as the stick's arrow is drawn; turned a quarter, it stands above.
    RectTransform* holder = Node("Arrow", {0, 0}, {300, 300});
    // Relative to the holder's centre the bar covers x 80 to 140 and y -10 to 10; after the
    // quarter turn it covers x -10 to 10 and y 80 to 140.
    Picture("Bar", {110, 0}, {60, 20}, kOrange, holder->gameObject());
    const Vec2 c = holder->ScreenRect().center();
    // Counts drawn pixels in a 20 px square centred at this offset from the pivot. The square lies
    // wholly within the bar when the bar is there, so up to 400 can count.
    auto orange = [&](const gm::test::Picture& p, float dx, float dy) {
        return p.CountUnlike(kBackground, int(c.x + dx - 10), int(c.y + dy - 10), int(c.x + dx + 10), int(c.y + dy + 10));
    };
    const gm::test::Picture flat = Render();
    EXPECT_GT(orange(flat, 110, 0), 100);
    EXPECT_EQ(orange(flat, 0, 110), 0);
    holder->transform().SetLocalEulerAngles({0, 0, 90});
    const gm::test::Picture up = Render();
    EXPECT_EQ(orange(up, 110, 0), 0);
    EXPECT_GT(orange(up, 0, 110), 100) << "a positive turn is anticlockwise on the screen";
}

TEST_F(CanvasRenderTest, ABestFitCaptionStaysInsideItsSmallButton) {
    RectTransform* rt = Node("Caption", {0, 0}, {80, 30});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "\xc4\x90\xc3\x81NH GI\xc3\x81";  // the rating button's caption in Vietnamese
    text->fontSize = 24;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    const Rect r = rt->ScreenRect();
    // Adds up what is drawn below and above the caption's rectangle, over the full width of the
    // picture.
    auto outside = [&](const gm::test::Picture& p) {
        return p.CountUnlike(kBackground, 0, 0, p.width, int(r.yMin()) - 2) +
               p.CountUnlike(kBackground, 0, int(r.yMax()) + 2, p.width, p.height);
    };
    // Shows first that the caption does overflow without bestFit; otherwise the check after it
    // would prove nothing.
    EXPECT_GT(outside(Render()), 0) << "at its own size it wraps onto a second line below the button";
    text->bestFit = true;
    const gm::test::Picture p = Render();
    EXPECT_EQ(outside(p), 0);
    // Guards against a caption that stays inside only because it was not drawn.
    EXPECT_GT(p.CountUnlike(kBackground, int(r.xMin()), int(r.yMin()), int(r.xMax()), int(r.yMax())), 100);
}

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: 0 is left and 1 right for horizontal, 0 bottom and 1 top
    // for vertical, and 0 bottom and 2 top for radial.
    int origin;
    bool clockwise;
    float amount;
    Vec2 filled, empty;  // points in the image, 0..1 from its bottom-left
};

TEST_F(CanvasRenderTest, FilledImagesShowOnlyTheirShare) {
    // Each pair of points lies clearly on either side of the fill's edge. From the right at 0.25
    // the fill covers x 0.75 to 1, so 0.9 is filled and 0.4 empty; from the top at 0.3 it covers y
    // 0.7 to 1. A clockwise quarter from the top sweeps the upper right quadrant only.
    const FillCase cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, {0.1f, 0.5f}, {0.6f, 0.5f}},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {0.9f, 0.5f}, {0.4f, 0.5f}},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.3f, {0.5f, 0.9f}, {0.5f, 0.4f}},
        // A clock's hand from six o'clock, clockwise: the left half first.
        {"radial from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"radial from the bottom, anticlockwise", FillMethod::Radial360, 0, false, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {"radial from the top, a quarter", FillMethod::Radial360, 2, true, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
    };
    Image* image = Picture("Fill", {0, 0}, {160, 160}, kOrange);
    image->type = ImageType::Filled;
    // Read once for all cases, since filling changes what is drawn and not the rectangle.
    const Rect r = image->rectTransform()->ScreenRect();
    for (const FillCase& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        const gm::test::Picture p = Render();
        // Turns the fractions into screen pixels: 0.9 of the 160 px width is 144 px from the left
        // edge.
        const Vec2 filled = r.min() + c.filled * r.size(), empty = r.min() + c.empty * r.size();
        EXPECT_TRUE(p.At(filled).Near(kOrange)) << c.name << ": " << p.At(filled);
        EXPECT_TRUE(p.At(empty).Near(kBackground)) << c.name << ": " << p.At(empty);
    }
    // Nothing at all may remain at zero, not even a sliver at the origin.
    image->SetFillAmount(0);
    EXPECT_EQ(Render().CountUnlike(kBackground, int(r.xMin()), int(r.yMin()), int(r.xMax()), int(r.yMax())), 0);
}

TEST_F(CanvasRenderTest, LaterNodesCoverEarlierOnesAndHiddenOnesAreNotDrawn) {
    const Color blue{0.2f, 0.4f, 1, 1}, white{1, 1, 1, 1};
    Image* panel = Picture("Panel", {0, 0}, {200, 200}, kOrange);
    Image* child = Picture("Badge", {0, 0}, {60, 60}, blue, panel->gameObject());
    // Across the middle the badge covers x -30 to 30 and the popup 0 to 60. So -20 shows the badge
    // alone, 20 lies under both, and 80 is past both but still on the panel, which reaches 100.
    Image* sibling = Picture("Popup", {30, 0}, {60, 60}, white);
    const Vec2 centre = panel->rectTransform()->ScreenRect().center();
    gm::test::Picture p = Render();
    EXPECT_TRUE(p.At(centre - Vec2(20, 0)).Near(blue)) << p.At(centre - Vec2(20, 0));
    EXPECT_TRUE(p.At(centre + Vec2(20, 0)).Near(white)) << "a later sibling covers the earlier one's child";
    EXPECT_TRUE(p.At(centre + Vec2(80, 0)).Near(kOrange));

    // Two ways of hiding are tried: the popup's whole object is made inactive, while the badge
    // loses only its image component.
    sibling->gameObject()->SetActive(false);
    child->SetEnabled(false);
    p = Render();
    EXPECT_TRUE(p.At(centre).Near(kOrange)) << p.At(centre);
}

TEST_F(CanvasRenderTest, APressedButtonIsTintedAndAnchorsFollowTheScreen) {
    // Anchored to the top-right corner, 20 px in.
    RectTransform* rt = Node("BtnShop", {-20, -20}, {80, 50});
    rt->anchorMin = rt->anchorMax = {1, 1};
    // With the pivot in the same corner as the anchor, the offset of -20 places the button's
    // top-right corner, and the button extends 80 left and 50 down from there.
    rt->pivot = {1, 1};
    auto* image = rt->gameObject()->AddComponent<Image>();
    // White, so that the pressed tint shows as the pressed colour itself.
    image->color = Color(1, 1, 1, 1);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    // The button's centre: 20 + 80/2 = 60 from the right edge and 20 + 50/2 = 45 from the top.
    const Vec2 inside(GlContext::kWidth - 60, GlContext::kHeight - 45);
    EXPECT_TRUE(Render().At(inside).Near(Color(1, 1, 1, 1)));

    scene.Service<EventSystem>().PointerDown(0, inside);
    // The press is checked only after a frame has run, as it would be in the game loop.
    scene.Tick(1.0f / 60);
    ASSERT_TRUE(button->pressed());
    EXPECT_TRUE(Render().At(inside).Near(Color(0.5f, 0.5f, 0.5f, 1))) << Render().At(inside);
}

} // namespace
} // namespace gm::test

namespace gm::test {
namespace {

TEST_F(CanvasRenderTest, ARoundedImageLeavesItsCornersClearAndItsLipShowsBelow) {
    Image* panel = Picture("Panel", {0, 0}, {120, 80}, kOrange);
    panel->cornerRadius = 30;
    panel->lip = 8;
    const gm::test::Picture p = Render();
    const Rect r = panel->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(p.At(int(r.center().x), int(r.center().y)).Near(kOrange)) << "the face";
    // The corner's arc is centred 30 px in from both sides. This point is 28 px from that centre
    // each way, about 39.6 px in all, so it falls outside the radius of 30.
    EXPECT_TRUE(p.At(int(r.xMin()) + 2, int(r.yMax()) - 2).Near(kBackground)) << "a rounded corner";
    // With a height of 80 and corners of 30, the side is straight only from 30 to 50 px up; the
    // middle, at 40, is on that stretch.
    EXPECT_TRUE(p.At(int(r.xMin()) + 2, int(r.center().y)).Near(kOrange)) << "the straight edge";
    // The lip hangs below the rectangle, not inside it: 4 px under the lower edge is halfway down
    // its 8.
    const Rgb lip = p.At(int(r.center().x), int(r.yMin()) - 4);
    EXPECT_FALSE(lip.Near(kBackground)) << "the lip under the face";
    EXPECT_LT(lip.Brightness(), p.At(int(r.center().x), int(r.center().y)).Brightness()) << "darker than the face";
}

} // namespace
} // namespace gm::test
