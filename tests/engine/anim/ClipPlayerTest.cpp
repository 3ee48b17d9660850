// The animator and the clip player as content sets them up; clips played by name.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/Animation.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

// Sets up two animation components from content JSON, runs a fixed number of frames and reads back
// their state and the object's transform. The animator names its controller by path, so the
// controller file has to be written before the fields are read. The clip player carries its clips
// inline, and the fixture builds a fresh one for each test that uses it. A frame is 1/60 s of game
// time, which turns the frame counts into clip times.
TEST_F(AnimTest, ContentNamesTheControllerAndAMissingOneIsALoadError) {
    Write("Door", R"({ "states": [ { "name": "Idle" }, { "name": "Close", "duration": 0.6 } ] })");
    auto* a = scene.CreateObject("Door")->AddComponent<Animator>();
    auto errors = ReadComponentFields(*a, Json::parse(R"({ "controller": "Animator/Door", "speed": 2 })"), nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_EQ(WriteComponentFields(*a, nullptr)["controller"], "Animator/Door");
    a->CrossFade("Close", 0);
    Frames(18);  // 0.3 s at speed 2
    // At speed 2 the 0.3 s covers all 0.6 s of Close, so the normalized time is 1.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 1, 1e-3f);

    errors = ReadComponentFields(*a, Json::parse(R"({ "controller": "Animator/Gate" })"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("No animation controller \"Animator/Gate\""), std::string::npos) << errors[0];
}

class ClipPlayerTest : public AnimTest {
protected:
    Animation* MakePlayer() {
        auto* anim = scene.CreateObject("BtnShop")->AddComponent<Animation>();
        // The scale keys stand in reverse time order. The half scale expected at 0.25 s needs them
        // sampled in order of time.
        auto errors = ReadComponentFields(*anim, Json::parse(R"({
          "clip": "FXD_ShopNotify_ShowIn",
          "clips": [
            { "name": "FXD_ShopNotify_ShowIn", "length": 0.5,
              "scale": [ { "time": 0.5, "value": [1, 1, 1] }, { "time": 0, "value": [0, 0, 0] } ] },
            { "name": "Bob", "length": 1, "wrapMode": "PingPong",
              "position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 10, 0] } ] } ] })"),
                                          nullptr);
        EXPECT_TRUE(errors.empty());
        return anim;
    }
};

TEST_F(ClipPlayerTest, PlaysAClipByNameAndStopsAtTheEndOfOneThatDoesNotLoop) {
    Animation* anim = MakePlayer();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->Play("FXD_ShopNotify_ShowIn"));
    // Play poses the object at time 0 at once, before a frame has run.
    EXPECT_EQ(anim->transform().localScale(), Vec3(0));
    Frames(15);
    EXPECT_TRUE(anim->IsPlaying("FXD_ShopNotify_ShowIn"));
    EXPECT_NEAR(anim->transform().localScale().x, 0.5f, 1e-3f);
    // 35 frames in all are about 0.58 s, past the 0.5 s length, and the last key's scale stays
    // applied.
    Frames(20);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->transform().localScale(), Vec3(1));

    // Back and forth: at 1.5 s it is half way down again.
    anim->Play("Bob");
    Frames(90);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(anim->transform().localPosition().y, 5, 1e-2f);
}

TEST_F(ClipPlayerTest, AnUnknownClipIsLoggedOnceAndChangesNothing) {
    Animation* anim = MakePlayer();
    LogCapture logs;
    EXPECT_FALSE(anim->Play("FXD_Missing"));
    EXPECT_FALSE(anim->Play("FXD_Missing"));
    EXPECT_EQ(logs.CountContaining("no clip \"FXD_Missing\""), 1);
    EXPECT_FALSE(anim->isPlaying());
    // Starting the clip would have set the scale to 0, as its key at time 0 does.
    EXPECT_EQ(anim->transform().localScale(), Vec3(1));
}

} // namespace
} // namespace gm::test
