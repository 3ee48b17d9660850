// The on-screen stick driven through the event system, as a finger (or the bot) drives it: what a
// drag reports, when a release counts as a flick, one finger at a time, and the arrow that shows the
// stick's direction.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "characters/DirectionArrow.h"
#include "characters/Joystick.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTestContent.h"

using namespace gunman;

namespace {

// A full-screen touch area carrying the stick; its base rests low in the middle, the arrow on the base.
constexpr const char* kStickScene = R"({ "name": "Stick", "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Area",
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                      { "type": "Image", "color": [1, 1, 1, 0] },
                      { "type": "Joystick", "background": "Area/Base", "handle": "Area/Base/Handle" } ],
      "children": [
        { "name": "Base", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [200, 200] } ],
          "children": [
            { "name": "Handle", "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] } ] },
            { "name": "Arrow", "components": [ { "type": "RectTransform" }, { "type": "DirectionArrow" } ] } ] } ] } ] } ] })";

// Tests feed pointer events to the scene's event system and then tick a frame, because the stick
// reports its value once per frame and not once per event.
class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("scenes/Stick.json", kStickScene);
        content.Install();
        scene = std::make_unique<gm::Scene>("Stick");
        gm::Scene::SetActive(scene.get());
        ASSERT_TRUE(gm::SceneManager::LoadInto(*scene, "Stick"));
        stick = scene->FindObjectOfType<Joystick>();
        ASSERT_NE(stick, nullptr);
        // Keeps every reported value in order; tests clear the list to look at the reports of a
        // single frame.
        stick->OnValueChanged.Add([this](gm::Vec2 v) { values.push_back(v); });
        // One frame passes before the first touch, so that the stick and the arrow are already in
        // their resting state.
        Frame();
    }
    void TearDown() override { scene.reset(); }

    gm::EventSystem& Events() { return scene->Service<gm::EventSystem>(); }
    void Frame() { scene->Tick(1.0f / 60); }
    // The path has to exist and carry a RectTransform, as the result is dereferenced unchecked.
    gm::RectTransform& Node(const char* path) { return *scene->Find(path)->GetComponent<gm::RectTransform>(); }
    // Down, one frame, a move by `drag`, one frame; the finger stays down.
    void Drag(const gm::Vec2& from, const gm::Vec2& drag, int pointer = 0) {
        Events().PointerDown(pointer, from);
        Frame();
        Events().PointerMove(pointer, from + drag);
        Frame();
    }

    gametest::GameTestContent content;
    std::unique_ptr<gm::Scene> scene;
    Joystick* stick = nullptr;
    std::vector<gm::Vec2> values;
};

TEST_F(JoystickTest, DragReportsRawDirectionClampedValueAndFullSpeed) {
    const gm::Vec2 press(150, 300);
    Events().PointerDown(0, press);
    Frame();
    // The dynamic base jumps under the finger.
    EXPECT_NEAR(glm::distance(Node("/Canvas/Area/Base").ScreenPivot(), press), 0, 1e-3f);
    // Pressing alone is no movement: speed stays 0 until the finger is dragged.
    EXPECT_EQ(stick->speed, 0);

    struct Case {
        gm::Vec2 drag;
        gm::Vec2 value;  // handle offset over maxRadius 100
    };
    // The value is the drag over 100, limited to length 1. (30, 40) gives (0.3, 0.4), while (-180,
    // 240) is 300 long and so is cut to its unit vector (-0.6, 0.8).
    for (const Case& c : {Case{{3, 4}, {0.03f, 0.04f}}, Case{{30, 40}, {0.3f, 0.4f}},
                          Case{{-180, 240}, {-0.6f, 0.8f}}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
        values.clear();
        Events().PointerMove(0, press + c.drag);
        Frame();
        // The direction keeps the full drag in pixels even where the reported value is limited.
        EXPECT_EQ(stick->direction, c.drag);
        EXPECT_FLOAT_EQ(stick->speed, 1) << "any drag of a pixel or more is full speed";
        ASSERT_EQ(values.size(), 1u) << "one value a frame";
        EXPECT_NEAR(glm::distance(values[0], c.value), 0, 1e-5f);
        // The handle follows the limited value, so it stays within 100 pixels of the base's centre
        // however far the finger goes.
        EXPECT_NEAR(glm::distance(Node("/Canvas/Area/Base/Handle").anchoredPosition, c.value * 100.0f), 0, 1e-3f);
    }

    Events().PointerUp(0, press + gm::Vec2(-180, 240));
    // Cleared after the release, so the one value counted below comes from the following frame and
    // not from the release event.
    values.clear();
    Frame();
    EXPECT_EQ(stick->speed, 0);
    EXPECT_EQ(stick->direction, gm::Vec2(0));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], gm::Vec2(0)) << "the frame after the release reads zero";
    EXPECT_EQ(Node("/Canvas/Area/Base").anchoredPosition, gm::Vec2(0, -300)) << "the base goes back to rest";
    EXPECT_EQ(Node("/Canvas/Area/Base/Handle").anchoredPosition, gm::Vec2(0));
}

TEST_F(JoystickTest, ReleaseAtNinetyOrMoreIsAFlick) {
    struct Case {
        float distance;
        bool flick;
    };
    // The limit of 90 is included: 89.9 is still no flick, 90 is one. There is no upper limit, as
    // 250 shows.
    for (const Case& c : {Case{10, false}, Case{89, false}, Case{89.9f, false}, Case{90, true}, Case{250, true}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.distance);
        const gm::Vec2 press(200, 200);
        // (0.6, 0.8) has length 1, so the drag is exactly as long as the case says; 90 gives (54,
        // 72).
        Drag(press, gm::Vec2(0.6f, 0.8f) * c.distance);
        EXPECT_FALSE(stick->isDash) << "a flick counts only at the release";
        Events().PointerUp(0, press + gm::Vec2(0.6f, 0.8f) * c.distance);
        Frame();
        EXPECT_EQ(stick->isDash, c.flick);
        // A new touch clears the flick.
        Events().PointerDown(0, press);
        Frame();
        EXPECT_FALSE(stick->isDash);
        // Released where it was pressed, a distance of 0, so the next case starts without a finger
        // on the stick.
        Events().PointerUp(0, press);
        Frame();
    }
}

TEST_F(JoystickTest, FollowsOneFingerAtATime) {
    Drag({100, 200}, {50, 0}, 0);
    // A second finger neither moves the stick nor releases it.
    Events().PointerDown(1, gm::Vec2(400, 600));
    Frame();
    Events().PointerMove(1, gm::Vec2(400, 900));
    Frame();
    // The second finger moved 300 pixels, yet the direction is still the first finger's drag.
    EXPECT_EQ(stick->direction, gm::Vec2(50, 0));
    Events().PointerUp(1, gm::Vec2(400, 900));
    Frame();
    // The release of the second finger must not free the stick, since the first one is still down.
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->direction, gm::Vec2(50, 0));
    Events().PointerUp(0, gm::Vec2(150, 200));
    Frame();
    EXPECT_FALSE(stick->IsHeld());
    // Once the first finger is gone another one may take the stick.
    Drag({300, 300}, {0, -20}, 1);
    // Measured from the new press at (300, 300), so nothing of the first finger's drag remains.
    EXPECT_EQ(stick->direction, gm::Vec2(0, -20));
}

TEST_F(JoystickTest, ArrowShowsTheStickDirectionAndHidesOnRelease) {
    gm::GameObject* arrow = scene->Find("/Canvas/Area/Base/Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->activeSelf()) << "hidden until the stick moves";

    struct Case {
        gm::Vec2 drag;
        float angle;
    };
    // Angles count counterclockwise from the right: straight up is 90, and (-30, -30) lies at
    // -135.
    for (const Case& c : {Case{{50, 0}, 0}, Case{{0, 50}, 90}, Case{{0, -50}, -90}, Case{{-50, 0}, 180},
                          Case{{-30, -30}, -135}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
        Drag({200, 200}, c.drag);
        EXPECT_TRUE(arrow->activeSelf());
        // Comparing rotations instead of angle values lets 180 and -180 count as the same
        // direction.
        EXPECT_LT(gm::math::Angle(arrow->transform().localRotation(), gm::math::Euler(0, 0, c.angle)), 0.01f);
        Events().PointerUp(0, gm::Vec2(200, 200) + c.drag);
        Frame();
        // The release in each case also hides the arrow again, so the next case has to show it
        // anew.
        EXPECT_FALSE(arrow->activeSelf());
    }
}

// Shown only under a finger: a finger or the mouse brings the base up where it went down, the keys'
// pointer plays it unseen, and a release hides it again.
TEST_F(JoystickTest, TheBaseIsDrawnOnlyUnderAFinger) {
    stick->showOnlyWhileTouched = true;
    gm::GameObject& base = *Node("/Canvas/Area/Base").gameObject();
    Frame();
    EXPECT_FALSE(base.activeSelf()) << "nobody holds it";
    Drag({150, 300}, {40, 0}, 0);
    EXPECT_TRUE(base.activeSelf());
    EXPECT_NEAR(glm::distance(Node("/Canvas/Area/Base").ScreenPivot(), gm::Vec2(150, 300)), 0, 1e-3f);
    Events().PointerUp(0, gm::Vec2(190, 300));
    Frame();
    EXPECT_FALSE(base.activeSelf());
    Drag({270, 480}, {0, 60}, gm::kKeysPointerId);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->direction, gm::Vec2(0, 60)) << "keys still steer";
    EXPECT_FALSE(base.activeSelf()) << "but nothing is drawn for them";
}

} // namespace
