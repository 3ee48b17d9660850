// Model files: what a bad one is told, and how the joints pose from the animator's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/visual/ModelRenderer.h"
#include "support/EngineGlobals.h"

namespace gm::test {
namespace {

// Returns the parser's message, empty when the document was accepted. It also checks for every
// document that a null model and a non-empty error go together, so callers can compare the
// returned text alone.
std::string ParseError(const char* text) {
    std::string error;
    auto model = Model::Parse(Json::parse(text), "Model/Test", error);
    EXPECT_EQ(model == nullptr, !error.empty());
    return error;
}

TEST(ModelTest, ABadModelNamesTheJointOrPartAndTheField) {
    struct Case {
        const char* doc;
        const char* expected;
    };
    // The expected strings are fragments found anywhere in the message, so its wording may grow
    // around them. Indexes count from 0: the second joint is joints[1]. The rules pinned here
    // include that an empty joint list is refused, that joints after the first need a parent
    // listed before them, and that names are unique.
    const Case cases[] = {
        {R"({"joints": []})", "\"joints\" must be a list"},
        {R"({"joints": [{"name": "Root"}], "skin": 1})", "unknown member \"skin\""},
        {R"({"joints": [{"name": "Root"}, {"name": "Arm"}]})", "joints[1] (Arm): field \"parent\""},
        {R"({"joints": [{"name": "Root"}, {"name": "Arm", "parent": "Torso"}]})", "no earlier joint \"Torso\""},
        {R"({"joints": [{"name": "Root"}, {"name": "Root", "parent": "Root"}]})", "joints[1] (Root): field \"name\""},
        {R"({"joints": [{"name": "Root", "position": [0, 1]}]})", "joints[0] (Root): field \"position\""},
        {R"({"joints": [{"name": "Root"}], "parts": [{"joint": "Hnd", "mesh": "Box"}]})", "parts[0]: field \"joint\": no joint \"Hnd\""},
        {R"({"joints": [{"name": "Root"}], "parts": [{"joint": "Root", "mesh": "Teapot"}]})", "parts[0]: field \"mesh\""},
        {R"({"joints": [{"name": "Root"}], "parts": [{"joint": "Root", "colour": "#fff"}]})", "parts[0]: unknown field \"colour\""},
        {R"({"joints": [{"name": "Root"}], "motion": {"stride": 0}})", "motion: field \"stride\""},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(c.doc);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.doc << " gave: " << error;
    }
    // A sound document must give no error, or a parser that refused everything with the right
    // words would pass.
    EXPECT_EQ(ParseError(R"({"joints": [{"name": "Root"}, {"name": "ArmR", "parent": "Root", "position": [0.3, 1.3, 0]}],
                             "parts": [{"joint": "ArmR", "mesh": "Box", "size": [0.2, 0.2, 0.6], "color": "#ff0000"}]})"),
              "");
}

TEST(ModelTest, EveryShippedModelLoads) {
    for (const char* path : {"Model/Player", "Model/Enemy/Knife", "Model/Enemy/Shooter", "Model/Enemy/Tanker", "Model/Boss/Golem",
                             "Model/Weapon/Pistol", "Model/Item/MoneyCase"}) {
        std::string error;
        EXPECT_TRUE(Model::TryLoad(path, &error)) << path << ": " << error;
    }
    // A path that steps out through ".." and one without the leading "Model/" are both refused.
    std::string error;
    EXPECT_FALSE(Model::TryLoad("Model/../Player/Player", &error));
    EXPECT_FALSE(Model::TryLoad("Enemy/Knife", &error));
}

class ModelPoseTest : public test::EngineTest {
protected:
    ModelPoseTest() {
        Scene::SetActive(&scene);
        node = scene.CreateObject("Model");
        animator = node->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(AnimatorControllerRef::Load("Animator/Enemy"));
        look = node->AddComponent<ModelRenderer>();
        look->model = ModelRef(Model::Load("Model/Enemy/Shooter"));
    }
    // Plays whole frames of 1/60 s, cutting off any remainder: 0.1 s is 6 frames, and less than
    // one frame does nothing. The node moves before the tick, so the pose taken after it sees this
    // frame's travel; a velocity of 4 is about 0.067 a frame.
    void Run(float seconds, const Vec3& velocity = Vec3(0)) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            node->transform().SetPosition(node->transform().position() + velocity / 60.0f);
            scene.Tick(1.0f / 60);
            look->Pose(Time::time(), joints);
        }
    }
    // Column 1 of a joint's matrix is its own y axis in the posed space. Normalizing drops any
    // scale, so y is 1 for an upright joint and 0 for one lying flat. The joints are filled by
    // Run, which must come first.
    Vec3 Up(const char* joint) const { return glm::normalize(Vec3(joints[size_t(look->model->FindJoint(joint))][1])); }

    Scene scene{"ModelPoseTest"};
    GameObject* node = nullptr;
    Animator* animator = nullptr;
    ModelRenderer* look = nullptr;
    std::vector<Mat4> joints;
};

// Quick hits on one body add up in the number already rising; a hit after the merge window starts a
// new number beside it, and a hit of no damage only flashes.
TEST_F(ModelPoseTest, QuickHitsMergeIntoOneRisingNumber) {
    Run(0.1f);
    look->Hit(16);
    Run(0.1f);
    look->Hit(16);
    Run(0.1f);
    look->Hit(16);
    // An assertion that stops the test, since back() on an empty list is undefined. Three hits of
    // 16, each 6 frames apart, make 48.
    ASSERT_EQ(look->popups().size(), 1u);
    EXPECT_EQ(look->popups().back().amount, 48);
    Run(ModelRenderer::kMergeSeconds);
    look->Hit(16);
    // The hit of 0 must neither add a third number nor change the 16 of the newest one.
    look->Hit(0);
    ASSERT_EQ(look->popups().size(), 2u);
    EXPECT_EQ(look->popups().back().amount, 16);
    EXPECT_NE(look->popups().back().side, look->popups().front().side) << "side by side, not on top";
    EXPECT_GT(look->FlashAmount(Time::time()), 0.9f);
}

// A trap about to strike moves, not only glows: over its rest it first shivers, then its spikes shoot
// up, and once it is on its way they settle back; moving, or with no wind-up, it stays as modelled.
TEST_F(ModelPoseTest, AWindUpShiversThenRaisesTheSpikesWhichSettleOnceTheTrapMoves) {
    look->model = ModelRef(Model::Load("Model/Trap/SpikeBlock"));
    look->animate = false;
    look->windUpShiver = 0.07f;
    look->windUpRise = 0.7f;
    // Reads the clock at each call, so it gives the offset for the frame last run.
    const auto shiver = [&] { return glm::length(look->ShiverOffset(Time::time())); };
    Run(1.5f, Vec3(2, 0, 0));
    EXPECT_EQ(look->SpikeRise(), 0) << "no wind-up set: nothing moves";
    look->windUp = 1;
    Run(0.5f, Vec3(2, 0, 0));
    EXPECT_EQ(shiver(), 0) << "on the move";
    EXPECT_EQ(look->SpikeRise(), 0);
    // The largest offset over 12 samples is kept, because a shiver passes through small values and
    // a single frame could catch one.
    float most = 0;
    for (int i = 0; i < 12; ++i) {  // 0.3 s to 0.5 s into the rest
        Run(i == 0 ? 0.3f : 1 / 60.0f);
        most = std::max(most, shiver());
    }
    EXPECT_GT(most, 0.03f) << "early in the wind-up it shivers";
    EXPECT_EQ(look->SpikeRise(), 0) << "the spikes still down";
    // With the 18 + 11 frames above, these 30 make 59 frames at rest, about 0.98 s.
    Run(0.5f);
    EXPECT_NEAR(look->SpikeRise(), 0.7f, 1e-3f) << "at the end of the rest the spikes are up";
    EXPECT_EQ(shiver(), 0) << "and the shiver over";
    Run(0.1f, Vec3(2, 0, 0));
    EXPECT_GT(look->SpikeRise(), 0.4f) << "still up as it strikes";
    // Added to the 0.1 s already travelled, this takes the trap past the whole settling time, so
    // the rise is exactly 0.
    Run(ModelRenderer::kSpikeSettleSeconds, Vec3(2, 0, 0));
    EXPECT_EQ(look->SpikeRise(), 0) << "and settled soon after";
}

TEST_F(ModelPoseTest, RunSwingsTheLegsBothWaysAndDeathLaysTheBodyDown) {
    Run(0.5f);
    ASSERT_EQ(joints.size(), look->model->joints.size());
    EXPECT_GT(Up("Root").y, 0.99f) << "standing while idle";

    animator->Play("Run");
    // The difference between the legs changes sign as they swap places. Needing both a high and a
    // low extreme within 40 frames, about 0.67 s, rules out a fixed stride or legs swinging
    // together.
    float most = 0, least = 0;
    for (int i = 0; i < 40; ++i) {
        Run(1.0f / 60, {0, 0, 4});
        const float swing = Up("LegL").z - Up("LegR").z;
        most = std::max(most, swing);
        least = std::min(least, swing);
    }
    EXPECT_GT(most, 0.3f);
    EXPECT_LT(least, -0.3f);

    animator->CrossFadeInFixedTime("Die", 0.2f);
    // Halfway through the 0.2 s blend the body must be between the two poses: no longer quite
    // upright, yet far from flat.
    Run(0.1f);
    const float blending = Up("Root").y;
    EXPECT_LT(blending, 0.9999f) << "starting to fall during the blend";
    EXPECT_GT(blending, 0.5f);
    Run(1.5f);
    EXPECT_LT(Up("Root").y, 0.1f) << "lying down";
    EXPECT_LT(Up("Root").y, blending);
}

} // namespace
} // namespace gm::test
