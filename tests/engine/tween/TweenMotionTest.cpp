// What each kind of tween does to its transform: end values, eases over time, delays, loops, turns.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/ShakePath.h"
#include "engine/tween/TweenFixture.h"

namespace gm::test {
namespace {

using TweenMotion = TweenTest;

// The 60 steps of 1/60 s are summed in floating point. The test demands that the rounding neither
// ends the move in frame 59 nor puts it off to frame 61, and that the end value is written exactly
// instead of being interpolated.
TEST_F(TweenMotion, MoveLandsExactlyOnItsEndAtTheLastFrame) {
    Transform& t = Make("Mover");
    int completes = 0;
    Tween tw = Tweens::DOMove(t, {3, -2, 7.5f}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });

    Frames(30);
    EXPECT_NEAR(t.position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(t.position().z, 3.75f, 1e-4f);
    Frames(29);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_NE(t.position(), Vec3(3, -2, 7.5f));
    EXPECT_EQ(completes, 0);

    Frames(1);
    EXPECT_EQ(t.position(), Vec3(3, -2, 7.5f));
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completes, 1);
    // Further frames would show a completion callback that runs twice.
    Frames(10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenMotion, EaseShapesTheWayNotTheEnd) {
    Transform& quad = Make("Quad");
    Transform& expo = Make("Expo");
    Transform& plain = Make("Default");
    Tweens::DOMoveX(quad, 8, 1).SetEase(Ease::InOutQuad);
    Tweens::DOMoveX(expo, 8, 1).SetEase(Ease::InExpo);
    Tweens::DOMoveX(plain, 8, 1);  // OutQuad unless told otherwise

    // 15 frames are a quarter of the second, so each x is 8 times its curve's value at 0.25. For
    // OutQuad that is 1 - 0.75 * 0.75 = 0.4375.
    Frames(15);
    EXPECT_NEAR(quad.position().x, 8 * 0.125f, 1e-3f);
    EXPECT_NEAR(expo.position().x, 8 * 0.005524f, 1e-3f);
    EXPECT_NEAR(plain.position().x, 8 * 0.4375f, 1e-3f);
    Frames(45);
    // Compared without tolerance: whatever the curve, the last step has to give 8 itself.
    for (Transform* t : {&quad, &expo, &plain}) EXPECT_EQ(t->position().x, 8);
}

// One way to start a tween and the value to read after it. read often looks in the other space
// than the tween was given in, so a mix-up of local and world shows: a world move to x = 1 under a
// parent at x = 10 must leave local x at -9.
struct KindCase {
    const char* name;
    std::function<Tween(Transform& child)> start;
    std::function<Vec3(Transform& child)> read;
    Vec3 expected;
};

// The object under test is a child at local (1, 1, 1) of a parent at (10, 0, 0).
const KindCase kKinds[] = {
    {"LocalMove", [](Transform& c) { return Tweens::DOLocalMove(c, {1, 2, 3}, 0.5f); },
     [](Transform& c) { return c.position(); }, {11, 2, 3}},
    {"WorldMove", [](Transform& c) { return Tweens::DOMove(c, {1, 2, 3}, 0.5f); },
     [](Transform& c) { return c.localPosition(); }, {-9, 2, 3}},
    {"LocalMoveY", [](Transform& c) { return Tweens::DOLocalMoveY(c, -4, 0.5f); },
     [](Transform& c) { return c.localPosition(); }, {1, -4, 1}},
    {"WorldMoveZ", [](Transform& c) { return Tweens::DOMoveZ(c, 6, 0.5f); },
     [](Transform& c) { return c.position(); }, {11, 1, 6}},
    {"RelativeMove", [](Transform& c) { return Tweens::DOLocalMove(c, {2, 0, -1}, 0.5f).SetRelative(); },
     [](Transform& c) { return c.localPosition(); }, {3, 1, 0}},
    {"UniformScale", [](Transform& c) { return Tweens::DOScale(c, 0.9f, 0.5f); },
     [](Transform& c) { return c.localScale(); }, {0.9f, 0.9f, 0.9f}},
    {"VectorScale", [](Transform& c) { return Tweens::DOScale(c, {1.5f, 0, 2}, 0.5f).SetEase(Ease::OutElastic); },
     [](Transform& c) { return c.localScale(); }, {1.5f, 0, 2}},
    {"ZeroDuration", [](Transform& c) { return Tweens::DOScale(c, 0, 0); },
     [](Transform& c) { return c.localScale(); }, {0, 0, 0}},
};

class TweenKinds : public TweenTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKinds, EndsAtItsTarget) {
    Transform& parent = Make("Parent", {10, 0, 0});
    Transform& child = Make("Child");
    // false keeps the child's local values instead of its world position, so its place is set by
    // the next line alone.
    child.SetParent(&parent, false);
    child.SetLocalPosition({1, 1, 1});
    Tween tw = GetParam().start(child);
    // 30 frames are the 0.5 s that the rows use; the row without duration has to be finished by
    // then too.
    Frames(30);
    Vec3 got = GetParam().read(child);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], GetParam().expected[i], 1e-5f) << "axis " << i;
    EXPECT_FALSE(tw.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TweenKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenMotion, SingleAxisMovesShareTheirObject) {
    // Two moves on x and z at once, and something else moving y every frame.
    Transform& coin = Make("Coin");
    Tweens::DOLocalMoveX(coin, 2, 0.5f);
    Tweens::DOLocalMoveZ(coin, -3, 0.5f);
    // Each frame adds 0.1 to y, 4 in all. A single-axis tween that wrote back a whole stored
    // vector would undo these steps, so it may touch its own axis only.
    for (int i = 0; i < 40; ++i) {
        coin.SetLocalPosition(coin.localPosition() + Vec3(0, 0.1f, 0));
        Frames(1);
    }
    EXPECT_EQ(coin.localPosition().x, 2);
    EXPECT_EQ(coin.localPosition().z, -3);
    EXPECT_NEAR(coin.localPosition().y, 4, 1e-4f);
}

TEST_F(TweenMotion, DelayWaitsAndStartValuesAreReadWhenItEnds) {
    Transform& t = Make("Pit");
    int starts = 0;
    Tween tw = Tweens::DOMoveX(t, 5, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames(10);
    t.SetPosition({2, 0, 0});  // moved by someone else before the tween starts
    // 29 of the delay's 30 frames have passed, so the tween is active but not yet playing.
    Frames(19);
    EXPECT_EQ(t.position().x, 2);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_EQ(starts, 0);

    // The delay ends in this frame: OnStart runs and the start value is read, which is now 2 and
    // not the 0 from when the tween was made.
    Frames(1);
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_EQ(starts, 1);
    Frames(30);
    // Half-way from 2 to 5. With a start value read too early it would be 2.5.
    EXPECT_NEAR(t.position().x, 3.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(t.position().x, 5);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(tw.IsActive());
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    float atOneAndAQuarter;  // x after 1.25 s of a 0 -> 1 linear move of 1 s a loop
    float end;
};

// At 1.25 s the second loop is a quarter done. Restart is at 0.25 again, Yoyo is on its way back
// at 1 - 0.25 = 0.75, and Incremental adds to the first loop for 1.25. An even number of yoyo
// loops ends at the start value, an odd one at the target.
const LoopCase kLoops[] = {
    {"Restart2", LoopType::Restart, 2, 0.25f, 1},
    {"Yoyo2", LoopType::Yoyo, 2, 0.75f, 0},
    {"Yoyo3", LoopType::Yoyo, 3, 0.75f, 1},
    {"Incremental3", LoopType::Incremental, 3, 1.25f, 3},
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlayEveryLoopThenCompleteOnce) {
    const LoopCase& c = GetParam();
    Transform& t = Make("Looper");
    int completes = 0;
    Tween tw = Tweens::DOMoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    Frames(75);
    EXPECT_NEAR(t.position().x, c.atOneAndAQuarter, 1e-3f);
    // Stops one frame short of the end: with 2 loops 75 + 44 = 119 of 120 frames. The formula
    // needs at least 2 loops, or the count would be negative.
    Frames(c.loops * 60 - 76);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completes, 0);
    Frames(1);
    EXPECT_EQ(t.position().x, c.end);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoops, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenMotion, EndlessYoyoPulsesUntilKilledAndStaysWhereItWas) {
    Transform& button = Make("Button");
    bool completed = false;
    Tween pulse = Tweens::DOScale(button, 0.9f, 1).SetEase(Ease::Linear).SetDelay(0.9f).SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { completed = true; });
    // 54 frames of delay, then 60 for the first pass down to 0.9. The delay is served once and not
    // before each loop, as the next check shows.
    Frames(54 + 60);
    EXPECT_NEAR(button.localScale().x, 0.9f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(button.localScale().x, 1.0f, 1e-3f);
    // 100 more passes are an even number and lead back to 1, and the 30 frames after them half-way
    // down to 0.95. Over so long a run, errors that add up per loop would show.
    Frames(60 * 100 + 30);
    EXPECT_NEAR(button.localScale().x, 0.95f, 1e-3f);
    EXPECT_TRUE(pulse.IsActive());

    // A plain kill leaves the scale where it is and does not count as completion.
    pulse.Kill();
    Frames(10);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_NEAR(button.localScale().x, 0.95f, 1e-3f);
    EXPECT_FALSE(completed);
}

struct TurnCase {
    const char* name;
    RotateMode mode;
    float toYaw;
    float turned;  // degrees turned on the way, summed frame by frame (positive turns +z to +x)
};

// Fast takes the shortest turn to the final orientation: 270 is reached by -90, and 720 is no turn
// at all. FastBeyond360 turns through the full angle as given, with its sign.
const TurnCase kTurns[] = {
    {"ShortWay270", RotateMode::Fast, 270, -90},
    {"ShortWay720", RotateMode::Fast, 720, 0},
    {"Beyond270", RotateMode::FastBeyond360, 270, 270},
    {"Beyond720", RotateMode::FastBeyond360, 720, 720},
    {"BeyondBack", RotateMode::FastBeyond360, -360, -360},
};

class TweenTurns : public TweenTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TweenTurns, TakeTheWayTheirModeSays) {
    const TurnCase& c = GetParam();
    Transform& t = Make("Spinner");
    Tweens::DORotate(t, {0, c.toYaw, 0}, 2, c.mode).SetEase(Ease::Linear);
    float turned = 0;
    float yaw = t.eulerAngles().y;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        float now = t.eulerAngles().y;
        // The angle wraps at 360, so each frame adds the signed difference to the one before. That
        // is unambiguous only below 180 degrees a frame; the fastest row turns 720 / 120 = 6.
        turned += math::DeltaAngle(yaw, now);
        yaw = now;
    }
    EXPECT_NEAR(turned, c.turned, 0.05f);
    EXPECT_TRUE(SameRotation(t.rotation(), math::Euler(0, c.toYaw, 0)));
}

INSTANTIATE_TEST_SUITE_P(Turns, TweenTurns, ::testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenMotion, BeyondRotationPassesThrough360AndLoopsFromItsStartAngles) {
    // A spinner about x: every round restarts at the start angles, and the middle of a round faces back.
    Transform& pivot = Make("Pivot");
    // The end is the same orientation as the start, so only the FastBeyond360 mode turns at all
    // here.
    Tweens::DORotate(pivot, {360, 0, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    Frames(15);
    EXPECT_NEAR(pivot.forward().y, -1, 1e-3f);  // a positive pitch tips the nose down
    Frames(15);
    EXPECT_NEAR(pivot.forward().z, -1, 1e-3f);
    // Together with the 30 frames before, 465 frames are 7 full rounds and 270 degrees, where the
    // nose points straight up.
    Frames(60 * 7 + 15);  // 7.75 rounds
    EXPECT_NEAR(pivot.forward().y, 1, 1e-3f);
}

TEST_F(TweenMotion, RotationsReachTheirEulerAnglesInTheirSpace) {
    Transform& parent = Make("Case");
    // The turned parent makes local and world rotation differ, so a tween working in the wrong
    // space would miss its goal.
    parent.SetRotation(math::Euler(0, 90, 0));
    Transform& local = Make("LidLocal");
    local.SetParent(&parent, false);
    Transform& world = Make("LidWorld");
    world.SetParent(&parent, false);

    Tweens::DOLocalRotate(local, {-105, 180, 0}, 0.1f);
    Tweens::DORotate(world, {-105, 180, 0}, 0.1f);
    Frames(6);
    // A pitch of -105 is past the vertical and can read back as other Euler angles, so the
    // orientations are compared and not the numbers.
    EXPECT_TRUE(SameRotation(local.localRotation(), math::Euler(-105, 180, 0)));
    EXPECT_TRUE(SameRotation(world.rotation(), math::Euler(-105, 180, 0)));
}

TEST_F(TweenMotion, LookAtTurnsTheShortWayToFaceThePoint) {
    Transform& boss = Make("Boss", {1, 0, 1});
    Tweens::DOLookAt(boss, {1, 0, -4}, 0.3f).SetEase(Ease::Linear);  // straight behind it
    Frames(9);
    // The turn is exactly 180 degrees, so both sides are equally short and either sign of x is
    // accepted.
    EXPECT_NEAR(std::abs(boss.forward().x), 1, 1e-2f);  // half-way round
    Frames(9);
    EXPECT_NEAR(boss.forward().z, -1, 1e-4f);

    // A point on the object itself has no direction: the rotation stays.
    Tweens::DOLookAt(boss, boss.position(), 0.1f);
    Frames(10);
    EXPECT_NEAR(boss.forward().z, -1, 1e-4f);
}

TEST_F(TweenMotion, ShakeSwingsAroundItsRestAndEndsThere) {
    Transform& cam = Make("Camera", {1, 2, 3});
    Tween shake = Tweens::DOShakePosition(cam, 0.5f, 0.5f, 10, 90, false, true);
    float largest = 0;
    // 29 of the 30 frames, all of them before the shake ends. On each axis the offset has to stay
    // within the strength of 0.5.
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        Vec3 off = cam.position() - Vec3(1, 2, 3);
        largest = std::max(largest, glm::length(off));
        EXPECT_LE(std::abs(off.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(off.y), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(off.z), 0.5f + 1e-5f);
    }
    // Without this lower bound a shake that never moved the camera would pass.
    EXPECT_GT(largest, 0.2f);
    EXPECT_TRUE(shake.IsActive());
    Frames(1);
    EXPECT_FALSE(shake.IsActive());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(cam.position()[i], Vec3(1, 2, 3)[i], 1e-5f);
}

// The second and third shake begin while other tweens hold the camera away from its rest. A shake
// that stored the position it found and returned to it would leave a lasting shift; each has to
// take back just its own offset.
TEST_F(TweenMotion, OverlappingShakesAndMovesAddUp) {
    // Hits shake the camera while another shake runs and while its height is tweened.
    Transform& cam = Make("Camera", {0, 5, -10});
    Tweens::DOShakePosition(cam, 0.5f, 0.5f);
    Tweens::DOMoveY(cam, 8, 1);
    Frames(12);
    Tweens::DOShakePosition(cam, 0.1f, 0.35f, 10, 90, false, false);
    Frames(12);
    Tween late = Tweens::DOShakePosition(cam, 1, 0.3f);
    Frames(12);
    late.Kill();  // a killed shake gives its offset back
    Frames(40);
    // After 76 frames all shakes are over. x and z may carry the rounding of offsets added and
    // removed, while y is set to exactly 8 by the move's last step in frame 60.
    EXPECT_NEAR(cam.position().x, 0, 1e-5f);
    EXPECT_EQ(cam.position().y, 8);
    EXPECT_NEAR(cam.position().z, -10, 1e-5f);
}

TEST_F(TweenMotion, RotationShakeEndsAtTheRestRotation) {
    Transform& t = Make("Crate");
    t.SetRotation(math::Euler(10, 30, 0));
    Tweens::DOShakeRotation(t, 0.3f, 20);
    // 3 of 18 frames, early enough for the swing to be well away from rest.
    Frames(3);
    EXPECT_GT(math::Angle(t.rotation(), math::Euler(10, 30, 0)), 1);
    Frames(15);
    // The tolerance is a hundred times tighter than the default, so even a small leftover tilt
    // fails.
    EXPECT_TRUE(SameRotation(t.rotation(), math::Euler(10, 30, 0), 1e-6f));
}

TEST_F(TweenMotion, SeededShakesRepeat) {
    // Seeds again before the shake is made, so both runs draw the same numbers. The first camera
    // is still shaking during the second run; equal results also need its steps to leave the
    // random source alone.
    auto run = [this] {
        Random::InitState(42);
        Transform& cam = Make("Camera");
        Tweens::DOShakePosition(cam, 0.5f, 1);
        Frames(7);
        return cam.position();
    };
    EXPECT_EQ(run(), run());
}

TEST(ShakePath, SwingsFadeAndEndAtRest) {
    Random::InitState(3);
    ShakeSettings s;
    s.duration = 0.5f;
    s.strength = Vec3(2);
    std::vector<Vec3> fading = MakeShakePath(s);
    // The path holds only the turning points, 5 for 0.5 s. The rest position at the start is
    // implied, the one at the end is the last entry.
    ASSERT_EQ(fading.size(), 5u);
    EXPECT_EQ(fading.back(), Vec3(0));
    for (size_t i = 1; i < fading.size(); ++i) EXPECT_LT(glm::length(fading[i]), glm::length(fading[i - 1]));
    // The first swing has length 2, although the vector (2, 2, 2) is longer: the strength limits
    // the swing as a whole.
    EXPECT_NEAR(glm::length(fading[0]), 2, 1e-4f);

    s.fadeOut = false;
    s.snapping = true;
    s.randomness = 0;
    s.duration = 0.05f;  // a short shake still swings out and back
    std::vector<Vec3> snapped = MakeShakePath(s);
    // Two points are the minimum: one swing out and the return.
    ASSERT_EQ(snapped.size(), 2u);
    // Snapping rounds each coordinate to a whole number.
    for (float v : {snapped[0].x, snapped[0].y, snapped[0].z}) EXPECT_EQ(v, std::round(v));

    EXPECT_EQ(SampleShakePath(fading, 0), Vec3(0));
    // Five points split the progress into steps of 0.2, so 0.2 falls exactly on the first one.
    // Before it the path comes from zero.
    Vec3 first = SampleShakePath(fading, 0.2f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(first[i], fading[0][i], 1e-5f);
    EXPECT_EQ(SampleShakePath(fading, 1), Vec3(0));
}

} // namespace
} // namespace gm::test
