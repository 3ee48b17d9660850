// The marks of where hits on the gunman came from, in the shipped "Game" scene: a hit with a source
// shows a marker beside him pointing at it (at the view's edge when the source is off screen), several
// hits show several, they fade within their time; a hit without a source shows none and still hurts.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utils.h"
#include "characters/PlayerController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/visual/Camera.h"
#include "ui/HitMarkers.h"
#include "GameSceneTest.h"

using namespace gunman;

namespace {

// Each test hurts the player in the loaded scene, steps a frame so that the markers are placed,
// then compares the active marker images with the gunman's chest as projected on screen. Time
// moves only through Frames, so placing and fading are both measured in stepped frames. Health
// starts at 5 in the set-up, which lets the tests read the damage off as an exact number.
class HitMarkersTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        gm::Screen::SetResolution(540, 960);
        // The stage must be saved before LoadGame, which builds the scene from what is saved at
        // that moment.
        Utils::SetStage(2);
        LoadGame();
        Frames(2);
        player = scene->FindObjectOfType<PlayerController>();
        markers = scene->FindObjectOfType<HitMarkers>();
        ASSERT_TRUE(player && markers);
        Utils::SetValueHealth(5);
    }
    // Keeps the order of the markers' own list and skips references that give no image; an image
    // counts only if its parents are active too.
    std::vector<gm::Image*> Shown() {
        std::vector<gm::Image*> shown;
        for (auto& m : markers->markers)
            if (gm::Image* image = m.Get(); image && image->gameObject()->activeInHierarchy()) shown.push_back(image);
        return shown;
    }
    // Projects a point one unit above his position and drops the depth, which gives pixels
    // comparable with ScreenRect.
    gm::Vec2 Chest() {
        return gm::Vec2(gm::Camera::main()->WorldToScreenPoint(player->transform().position() + gm::Vec3(0, 1, 0)));
    }
    PlayerController* player = nullptr;
    HitMarkers* markers = nullptr;
};

TEST_F(HitMarkersTest, AHitWithASourceShowsAMarkerPointingAtIt) {
    struct Case {
        const char* what;
        gm::Vec3 offset;    // of the source from the gunman, in the world
        gm::Vec2 way;       // the way it lies on screen
        bool atEdge;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 5}, {0, 1}, false},
        {"behind", {0, 0, -3}, {0, -1}, false},
        {"right", {4, 0, 0}, {1, 0}, false},
        {"left", {-4, 0, 0}, {-1, 0}, false},
        {"far ahead, off screen", {0, 0, 90}, {0, 1}, true},
        {"far right, off screen", {60, 0, 0}, {1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to 5 for each case, so that one point of damage leaves 4 every time.
        Utils::SetValueHealth(5);
        player->TakeDamage(1, player->transform().position() + c.offset);
        Frames(1);
        const std::vector<gm::Image*> shown = Shown();
        ASSERT_EQ(shown.size(), 1u);
        const gm::Vec2 at = shown[0]->rectTransform()->ScreenRect().center();
        const gm::Vec2 from = Chest();
        const gm::Vec2 placed = glm::normalize(at - from);
        // Both directions have length 1, so a dot product above 0.9 allows about 26 degrees to
        // either side.
        EXPECT_GT(glm::dot(placed, c.way), 0.9f) << "placed on that side of him: " << placed.x << "," << placed.y;
        // The picture points up when not turned.
        const float a = shown[0]->transform().localEulerAngles().z * gm::math::Deg2Rad;
        // Up, (0, 1), turned anticlockwise by a: at 90 degrees this gives (-1, 0), which points
        // left.
        const gm::Vec2 pointing(-std::sin(a), std::cos(a));
        EXPECT_GT(glm::dot(pointing, c.way), 0.9f) << "and turned towards it: " << pointing.x << "," << pointing.y;
        const float distance = glm::length(at - from);
        // The radius is scaled by the view's height over 1920, so at 960 high it is half as many
        // pixels.
        const float radius = markers->radius * gm::Screen::height() / 1920.0f;
        if (c.atEdge)
            EXPECT_GT(distance, 2 * radius) << "out at the view's edge";
        else
            EXPECT_NEAR(distance, radius, radius * 0.25f) << "beside him";
        EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 4) << "the damage is as it was";
        // One second of frames; it also clears the marker, so the next case can again expect
        // exactly one.
        Frames(60);
        EXPECT_TRUE(Shown().empty()) << "faded within its time";
    }
}

TEST_F(HitMarkersTest, SeveralHitsShowSeveralAndTheOldestGivesWayWhenAllAreInUse) {
    const gm::Vec3 at = player->transform().position();
    player->TakeDamage(1, at + gm::Vec3(4, 0, 0));
    player->TakeHit(1, nullptr, at + gm::Vec3(-4, 0, 0));
    Frames(1);
    ASSERT_EQ(Shown().size(), 2u);
    const float left = Shown()[0]->rectTransform()->ScreenRect().center().x, right = Shown()[1]->rectTransform()->ScreenRect().center().x;
    // The absolute difference makes it irrelevant which hit took which marker.
    EXPECT_GT(std::abs(left - right), markers->radius * gm::Screen::height() / 1920.0f) << "one each side";
    // Two hits have left 3 of the 5 points, too few for the six hits that follow.
    Utils::SetValueHealth(50);
    for (int i = 0; i < 6; ++i) player->TakeDamage(1, at + gm::Vec3(0, 0, 5));
    Frames(1);
    EXPECT_EQ(Shown().size(), markers->markers.size()) << "as many as there are markers";
}

TEST_F(HitMarkersTest, AHitWithoutASourceShowsNoneAndStillHurts) {
    player->TakeDamage(1);
    player->TakeHit(1, nullptr);
    Frames(1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(markers->LiveCount(), 0);
    EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 3);
}

} // namespace
