/*
 * Pins down the numeric behaviour of SmoothDamp, MoveTowards, RotateTowards and DeltaAngle.
 * SmoothDamp and the vector RotateTowards are run over tables, where each row becomes a test of
 * its own; the remaining tests check single calls against worked values. SmoothDamp takes the
 * velocity by reference, so a caller has to keep it and pass it back on the next step. Units
 * differ between overloads: the vector RotateTowards takes radians, while the quaternion one,
 * Angle and DeltaAngle work in degrees.
 */
#include "engine/core/MathUtil.h"

#include <cmath>

#include <gtest/gtest.h>

namespace gm::math {
namespace {

struct DampCase {
    float current, target, velocity, smoothTime, dt;
};

class SmoothDampTest : public ::testing::TestWithParam<DampCase> {};

TEST_P(SmoothDampTest, ConvergesWithoutOvershoot) {
    const DampCase& c = GetParam();
    float x = c.current, v = c.velocity;
    // The vector moves along the diagonal (1, 0, -1) with the scalar's numbers, so both overloads
    // run the same case side by side.
    Vec3 p(c.current, 0, -c.current), pv(c.velocity, 0, -c.velocity);
    const Vec3 target(c.target, 0, -c.target);
    // The sign of the starting gap makes one check serve both directions. From 5 to -3 side is -8:
    // at x = -2 the product is 8, past the target at x = -4 it is -8 and fails. When start and
    // target are equal it is 0, and the closing checks alone decide.
    const float side = c.target - c.current;
    for (int i = 0; i < 2000; ++i) {
        // The limit of 1e30 is too high to take part, which leaves pure smoothing as in the vector
        // overload.
        x = SmoothDamp(x, c.target, v, c.smoothTime, 1e30f, c.dt);
        p = SmoothDamp(p, target, pv, c.smoothTime, c.dt);
        ASSERT_GE((c.target - x) * side, -1e-6f) << "float overshot at step " << i;
        ASSERT_GE(glm::dot(target - p, Vec3(side, 0, -side)), -1e-5f) << "vector overshot at step " << i;
    }
    EXPECT_NEAR(x, c.target, 1e-3f);
    EXPECT_NEAR(glm::length(p - target), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmoothDampTest,
                         ::testing::Values(DampCase{0, 10, 0, 0.3f, 1.0f / 60}, DampCase{5, -3, 0, 0.1f, 1.0f / 60},
                                           DampCase{0, 1, 50, 0.5f, 1.0f / 60},  // racing in: clamps on the target
                                           DampCase{0, 1, 0, 0.05f, 0.2f},        // a step longer than smoothTime
                                           DampCase{2, 2, 0, 0.3f, 1.0f / 60}));

TEST(SmoothDamp, OneStepFollowsTheCriticallyDampedFormula) {
    const float smoothTime = 0.3f, dt = 0.02f, current = 0, target = 10;
    float v = 1;
    // With these numbers omega is 6.667, x 0.133 and k 0.875, close to exp(-x). Then t is -1.313,
    // so the expected position is about 0.097 and the velocity about 8.54.
    const float omega = 2 / smoothTime, x = omega * dt;
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = current - target, t = (1 + omega * c) * dt;
    const float expectedV = (1 - omega * t) * k, expected = target + (c + t) * k;
    EXPECT_NEAR(SmoothDamp(current, target, v, smoothTime, 1e30f, dt), expected, 1e-5f);
    // Holds only after the call above, which replaces the starting velocity of 1.
    EXPECT_NEAR(v, expectedV, 1e-4f);
}

struct TurnCase {
    Vec3 from, to;
    float maxDegrees;
    float expectedDegrees;  // angle turned
};

class RotateTowardsTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RotateTowardsTest, LimitsTheAngleAndKeepsTheLength) {
    const TurnCase& c = GetParam();
    // A length delta of 0 keeps the length of from, even where to is shorter or longer.
    const Vec3 r = RotateTowards(c.from, c.to, c.maxDegrees * Deg2Rad, 0);
    EXPECT_NEAR(glm::length(r), glm::length(c.from), 1e-4f);
    EXPECT_NEAR(Angle(c.from, r), c.expectedDegrees, 1e-2f);
    // It turns in the plane of the two vectors, towards the target.
    EXPECT_NEAR(Angle(r, c.to), Angle(c.from, c.to) - c.expectedDegrees, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateTowardsTest,
                         ::testing::Values(TurnCase{{0, 0, 2}, {1, 0, 0}, 30, 30},
                                           TurnCase{{0, 0, 2}, {1, 0, 0}, 120, 90},  // reaches the target direction
                                           TurnCase{{3, 0, 0}, {0, 0.5f, 0.5f}, 10, 10},
                                           TurnCase{{0, 0, 1}, {0, 0, 1}, 10, 0},
                                           TurnCase{{0, 0, 1}, {0, 0, -1}, 45, 45}));

TEST(RotateTowards, ReversingStaysLevel) {
    // A walker told to turn round turns about up, never tips over.
    const Vec3 r = RotateTowards(Vec3(0, 0, 1), Vec3(0, 0, -1), 30 * Deg2Rad, 0);
    // Opposite vectors span no single plane, so the axis has to be chosen; turning about y is what
    // keeps r.y at 0.
    EXPECT_NEAR(r.y, 0.0f, 1e-5f);
    EXPECT_NEAR(Angle(Vec3(0, 0, 1), r), 30.0f, 1e-2f);
    // The length moves by at most maxLengthDelta.
    EXPECT_NEAR(glm::length(RotateTowards(Vec3(0, 0, 1), Vec3(3, 0, 0), 0.1f, 0.5f)), 1.5f, 1e-5f);
}

TEST(RotateTowards, QuaternionTurnsByAtMostTheAngle) {
    const Quat from = Euler(0, 0, 0), to = Euler(0, 100, 0);
    EXPECT_NEAR(Angle(from, RotateTowards(from, to, 30)), 30.0f, 1e-2f);
    // 300 is more than the 100 degrees between the two, so the turn ends on the target.
    EXPECT_NEAR(Angle(to, RotateTowards(from, to, 300)), 0.0f, 1e-2f);
}

TEST(DeltaAngle, ShortestSignedDifference) {
    struct Case {
        float current, target, expected;
    };
    // Results lie in -180 to 180, and an exact half turn counts as +180: 540 wraps to 180, -181 to
    // 179. As a float 360.00001 is simply 360.
    for (Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{0, 540, 180}, Case{-720, 90, 90},
                   Case{90, 90, 0}, Case{0, -181, 179}, Case{0, 360.00001f, 0}}) {
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-3f) << c.current << " -> " << c.target;
    }
}

TEST(MoveTowards, StepsByAtMostTheDistanceAndLandsOnTheTarget) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The distance is 5, so a step of 2.5 goes halfway.
    const Vec3 v = MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f);
    EXPECT_NEAR(v.x, 1.5f, 1e-5f);
    EXPECT_NEAR(v.y, 2.0f, 1e-5f);
    // Exact equality: a step that covers the distance must return the target itself, not a rounded
    // sum.
    EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), 5.0f), Vec3(3, 4, 0));
    // No distance and no step: dividing by the length here would give NaN, which equals nothing.
    EXPECT_EQ(MoveTowards(Vec3(1), Vec3(1), 0.0f), Vec3(1));
}

} // namespace
} // namespace gm::math
