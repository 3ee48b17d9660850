/*
 * Checks the easing curves by value and by name. A single table of expected outputs feeds both
 * parameterized tests: one evaluates each listed curve at three inner points, at both ends and
 * outside the range, the other sends its name through EaseName and ParseEase and back. EaseName
 * also labels the test instances, so the listed names must be unique and valid in a test name. A
 * new curve is covered once it has a row in the table.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace gm {
namespace {

// Expected outputs at progress 0.25, 0.5 and 0.75; InQuad gives 0.25 * 0.25 = 0.0625 at the first.
// Outputs may leave 0..1, as OutElastic does with 1.015625.
struct EaseCase {
    Ease ease;
    float quarter, half, threeQuarters;
};

// Reference values of the standard curves at 1/4, 1/2 and 3/4.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InSine, 0.076120f, 0.292893f, 0.617317f},
    {Ease::OutSine, 0.382683f, 0.707107f, 0.923880f},
    {Ease::InOutSine, 0.146447f, 0.5f, 0.853553f},
    {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    {Ease::InExpo, 0.005524f, 0.03125f, 0.176777f},
    {Ease::OutExpo, 0.823223f, 0.96875f, 0.994476f},
    {Ease::InOutExpo, 0.015625f, 0.5f, 0.984375f},
    {Ease::OutElastic, 0.911612f, 1.015625f, 1.005524f},
    {Ease::OutBack, 0.817410f, 1.087697f, 1.064137f},
    {Ease::InBack, -0.064137f, -0.087698f, 0.182590f},
    {Ease::OutBounce, 0.472656f, 0.765625f, 0.972656f},
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, MatchesTheStandardCurveAndHitsBothEndsExactly) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.threeQuarters, 1e-5f);
    // The ends are compared without tolerance, so a finished tween can land exactly on its target.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    // Progress outside 0..1 (a tween past its end, a bad duration) clamps instead of extrapolating.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 3.0f), 1.0f);
    EXPECT_EQ(Evaluate(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_P(EaseCurve, NameReadsBack) {
    const Ease e = GetParam().ease;
    EXPECT_EQ(ParseEase(EaseName(e)), e);
}

INSTANTIATE_TEST_SUITE_P(All, EaseCurve, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(EaseName(info.param.ease)); });

// Names are matched with their case, and an unknown name yields an empty optional, not a default
// curve.
TEST(EaseNames, UnknownNamesAreRejected) {
    EXPECT_FALSE(ParseEase("").has_value());
    EXPECT_FALSE(ParseEase("outquad").has_value());
    EXPECT_FALSE(ParseEase("InElastic").has_value());
}

} // namespace
} // namespace gm
