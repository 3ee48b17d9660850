// The animation curve: Hermite segments between keys with tangents, held ends, and content that
// refuses keys out of order.
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

namespace {

using gm::AnimationCurve;
using gm::Keyframe;

TEST(AnimationCurve, FollowsItsKeysAndTangents) {
    // Flat tangents at both ends: the smoothstep 3s² − 2s³.
    const AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // Tangents of the straight line reproduce it exactly, on any time span.
    const AnimationCurve line = AnimationCurve::Linear(2, 10, 4, 20);
    // A middle key: the curve passes through it.
    const AnimationCurve hump({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 0, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float t;
        float expected;
    } cases[] = {
        {&smooth, 0, 0},  {&smooth, 0.25f, 0.15625f}, {&smooth, 0.5f, 0.5f}, {&smooth, 1, 1},
        {&line, 3, 15},   {&line, 2.5f, 12.5f},        {&hump, 0.5f, 2},      {&hump, 0.25f, 1},
        // Outside the keys the end values hold.
        {&smooth, -1, 0}, {&smooth, 7, 1},              {&line, 0, 10},        {&line, 9, 20},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5) << "t " << c.t;
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.3f, 4, 0, 0}}).Evaluate(0.9f), 4);
}

TEST(AnimationCurve, ContentReadsKeysAndRefusesThemOutOfOrder) {
    auto fields = gm::Fields::Reader(gm::Json::object(), nullptr);
    AnimationCurve curve;
    std::string error;
    using Codec = gm::FieldCodec<AnimationCurve>;
    ASSERT_TRUE(Codec::Read(gm::Json::parse(R"({"keys": [{"time": 0, "value": 0, "outTangent": 3},
                                                          {"time": 1, "value": 1, "inTangent": 0}]})"),
                            curve, fields, error))
        << error;
    ASSERT_EQ(curve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(curve.keys[0].outTangent, 3);
    EXPECT_GT(curve.Evaluate(0.2f), 0.2f) << "leaves steeply";

    for (const char* bad : {R"({"keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]})",
                            R"({"keys": [{"time": 0, "value": 0}, {"time": 0, "value": 1}]})",
                            R"({"keys": [{"time": 0, "vaule": 0}]})", R"({"points": []})", R"([0, 1])"}) {
        AnimationCurve kept = curve;
        error.clear();
        EXPECT_FALSE(Codec::Read(gm::Json::parse(bad), kept, fields, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(kept.keys.size(), 2u) << "a refused curve leaves the field as it was";
    }
}

} // namespace
